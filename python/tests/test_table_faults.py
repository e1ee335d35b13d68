"""The catalogues against a careless or hostile caller: cores whose masses lie beyond the numbers
stop as designs stop, tables without end and Ctrl-C while one is read, material figures outside
the physics, and a file of the working folder named as a shipped catalogue."""

import os
import select
import signal
import subprocess
import sys
import threading
import time
import warnings

import pytest

import trafo

from conftest import interrupt_each_wait

SHELL_HEADER = "name,kind,tongue,stack,window_width,window_height\n"


def sample():
    return trafo.Problem.example()


@pytest.mark.parametrize("change, why", [
    (dict(gc_density=1e36), "a density out of all measure"),
    (dict(Kc=1e38), "a stacking factor out of all measure"),
])
def test_cores_beyond_the_numbers_stop_as_a_design(change, why):
    problem = sample().replace(**change)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", trafo.DesignNote)
        with pytest.raises(trafo.DesignStop) as stopped:
            trafo.design(problem, voltages=(230, 12), cores="ei")
        assert stopped.value.code == 205, why
        assert stopped.value.stop_line.startswith("Runtime error 205 at "), why
        columns = trafo.sweep(problem, voltages=(230, 12), cores="ei", candidates=2, jobs=2,
                              sweep={"F": [50, 400]})
    assert list(columns["stop"]) == [205, 205], why


def test_a_core_of_1e36_mm_stops_as_a_design(folder):
    (folder / "big.csv").write_text(SHELL_HEADER + "BIG,shell,1e36,1e36,1e36,1e36\n")
    with pytest.raises(trafo.DesignStop) as stopped:
        trafo.design(sample(), voltages=(230, 12), cores=str(folder / "big.csv"))
    assert stopped.value.code == 205


def test_a_material_dict_names_every_figure_it_lacks():
    with pytest.raises(ValueError, match="material: the dict lacks P1 B1 F1 AF Fn Fv GMH GMK "
                                         "gc_density Kc b_max "):
        trafo.design(sample(), material={})


@pytest.mark.parametrize("figure, value, message", [
    ("Kc", 5.0, "material: Kc 5 is above 1: a stacking factor"),
    ("b_max", 100.0, "material: b_max 100 is above 2.5"),
    ("Fv", 40.0, "material: Fv 40 is not above Fn 50"),
])
def test_material_figures_outside_the_physics_are_refused(figure, value, message):
    material = dict(trafo.materials()[0], **{figure: value})
    with pytest.raises(ValueError, match=message):
        trafo.design(sample(), material=material)


def test_material_tables_outside_the_physics_name_line_and_column(folder):
    path = folder / "mine.csv"
    path.write_text("name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n"
                    "S1,2.7,1.5,50,2,50,400,1.3,1.5,7.65,5,1.5\n")
    with pytest.raises(ValueError, match=f"{path}:2: Kc 5 is above 1"):
        trafo.materials(str(path))


def test_a_table_without_line_ends_is_refused(folder):
    path = folder / "zeros.csv"
    path.write_bytes(bytes(70000))
    with pytest.raises(ValueError, match=f"{path}:1: a line longer than 64 KiB"):
        trafo.cores(str(path))


def test_a_local_file_named_as_a_catalogue_is_told_apart(folder, monkeypatch):
    (folder / "ei").write_text(SHELL_HEADER + "MINE,shell,20,20,10,30\n")
    monkeypatch.chdir(folder)
    note = "ei: the shipped catalogue, not the file ei of the working folder (./ei names the file)"
    with pytest.warns(trafo.DesignNote) as told:
        cores = trafo.cores("ei")
    assert [str(w.message) for w in told] == [note]
    assert cores[0]["name"].startswith("EI")
    with pytest.warns(trafo.DesignNote) as told:
        design = trafo.design(sample(), voltages=(230, 12), cores="ei")
    assert str(told[0].message) == note
    assert design.core.startswith("EI")
    with warnings.catch_warnings():
        warnings.simplefilter("error", trafo.DesignNote)
        assert [c["name"] for c in trafo.cores("./ei")] == ["MINE"]


TABLE_WAIT = r"""
import sys
import trafo

fifo = sys.argv[1]
print("ready", flush=True)
for read in (lambda: trafo.cores(fifo), lambda: trafo.materials(fifo),
             lambda: trafo.design(trafo.Problem.example(), voltages=(230, 12), cores=fifo)):
    try:
        read()
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    except ValueError as e:
        print("refused", e, flush=True)
    print("waiting", flush=True)
"""


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="no /proc to see the child wait")
def test_sigint_ends_the_read_of_a_table_that_waits(folder):
    # A FIFO whose writer gave the header and then nothing, holding it open: each read waits for
    # more until its own SIGINT.
    fifo = folder / "cores.fifo"
    os.mkfifo(fifo)
    stop = threading.Event()

    def feed():
        while not stop.is_set():
            try:
                fd = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                time.sleep(0.005)  # no reader yet
                continue
            os.write(fd, SHELL_HEADER.encode())
            gone = select.poll()
            gone.register(fd, 0)  # POLLERR once the reader closed its end
            while not stop.is_set() and not gone.poll(5):
                pass
            os.close(fd)

    writer = threading.Thread(target=feed, daemon=True)
    writer.start()
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    child = subprocess.Popen([sys.executable, "-c", TABLE_WAIT, str(fifo)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        said = interrupt_each_wait(child, 3)
        out, err = child.communicate(timeout=240)
    finally:
        stop.set()
        if child.poll() is None:
            child.kill()
            child.wait()
        writer.join(timeout=10)
    assert child.returncode == 0, err
    assert said == ["interrupted"] * 3, err
