"""trafo.sweep: trafo-batch's CSV as numpy columns, the same rows in the same order."""

import os
import subprocess
import sys

import numpy
import pytest

import trafo
from conftest import assert_same_table

SWEEPS = [  # types, criteria, search, {name: values as trafo-batch takes them}
    ("shell,toroid", "mass", "legacy", {"F": "50:2000:40"}),
    ("toroid", "mass,volume", "legacy", {"t_max": "30:90:13"}),
    ("shell", "volume", "legacy", {"Pg": "10,100,1000", "j_hi": "3,6"}),
    ("shell,toroid", "mass,volume", "thorough", {"F": "400,1000", "R": "1,1.2"}),
    ("shell", "mass", "legacy", {"Fv": "50,1000,2000", "alpha": "0,0.0012"}),  # stops among them
]


@pytest.mark.parametrize("types, criteria, search, sweeps", SWEEPS)
def test_columns_are_trafo_batchs_csv(batch, data_file, types, criteria, search, sweeps):
    options = ["-t", types, "-c", criteria, "--search", search, "-f", "csv"]
    for name, values in sweeps.items():
        options += ["--sweep", f"{name}={values}"]
    csv = batch(*options, data_file, status=None)
    problem = trafo.read_data_file(data_file)
    columns = trafo.sweep(problem, type=types, criterion=criteria, search=search, sweep=sweeps,
                          jobs=3)
    assert_same_table(csv, columns)


def test_requirements_are_trafo_batchs(batch, data_file):
    require = ["kpd>=0.9", "am<=0.0125"]
    options = ["-t", "shell,toroid", "-c", "mass", "--search", "thorough", "-f", "csv",
               "--sweep", "F=50,400,1000"]
    for text in require:
        options += ["--require", text]
    csv = batch(*options, data_file)
    columns = trafo.sweep(trafo.read_data_file(data_file), type="shell,toroid", search="thorough",
                          sweep={"F": "50,400,1000"}, require=require, jobs=2)
    assert_same_table(csv, columns)
    assert set(columns["constraints"]) == {"kpd>=0.9 am<=0.0125"}


def test_stopped_designs_are_rows_with_their_code(data_file):
    problem = trafo.read_data_file(data_file)
    columns = trafo.sweep(problem, sweep={"Fv": [50, 1000], "alpha": [0, 0.0012]})
    assert columns["stop"].tolist()[:3] == [200, 200, 200]
    assert numpy.isnan(columns["stop"][3]) and numpy.isnan(columns["b"][:3]).all()
    assert columns["evaluations"].dtype == numpy.float64  # whole numbers with gaps
    full = trafo.sweep(problem, sweep={"F": [400, 1000]})
    assert full["evaluations"].dtype == numpy.int64 and full["type"].dtype == object
    assert full["obj"][0] == trafo.design(problem).obj
    # The flags: a bool array without gaps, True, False or None with them.
    assert full["t_met"].dtype == numpy.bool_ and full["notes"].dtype == object
    assert columns["t_met"].tolist()[3] is True and columns["t_met"][0] is None
    assert columns["on_bounds"][0] is None and isinstance(columns["on_bounds"][3], str)


def test_lists_arrays_and_strings_give_the_same_sweep(data_file):
    problem = trafo.read_data_file(data_file)
    by_text = trafo.sweep(problem, sweep={"F": "100,400,1600"})
    for values in ([100, 400, 1600], numpy.array([100.0, 400.0, 1600.0]), (100, 400.0, 1600)):
        again = trafo.sweep(problem, sweep={"F": values})
        assert all(numpy.array_equal(by_text[k], again[k], equal_nan=by_text[k].dtype != object)
                   for k in by_text)


def test_the_result_is_the_same_for_every_number_of_jobs(data_file):
    problem = trafo.read_data_file(data_file)
    arguments = dict(type=["shell", "toroid"], criterion="mass", sweep={"F": "50:20000:37"})
    one = trafo.sweep(problem, jobs=1, **arguments)
    for jobs in (2, 7, None, numpy.int64(3)):  # a numpy integer counts as an int
        many = trafo.sweep(problem, jobs=jobs, **arguments)
        assert list(many) == list(one)
        assert all(numpy.array_equal(one[k], many[k], equal_nan=one[k].dtype != object)
                   for k in one)


def test_several_problems_are_designed_in_turn(data_file):
    first = trafo.read_data_file(data_file)
    second = first.replace(Pg=1000)
    columns = trafo.sweep([first, second], type="shell,toroid", sweep={"F": [50, 400]})
    assert columns["Pg"].tolist() == [100] * 4 + [1000] * 4
    assert columns["type"].tolist()[:4] == ["shell", "shell", "toroid", "toroid"]
    assert columns["file"].tolist() == [str(data_file)] * 8


def test_a_data_frame_holds_the_same_columns(data_file):
    pandas = pytest.importorskip("pandas")
    problem = trafo.read_data_file(data_file)
    frame = trafo.sweep(problem, sweep={"F": [50, 400]}, as_frame=True)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(trafo.FIELDS) and len(frame) == 2
    assert frame["obj"].iloc[1] == trafo.design(problem).obj


@pytest.mark.parametrize("arguments, error, words", [
    (dict(sweep={"Fq": [1]}), ValueError, "sweep: unknown name 'Fq'"),
    (dict(sweep={"F": []}), ValueError, "sweep['F'] has no values"),
    (dict(sweep={"F": 400}), TypeError, "sweep['F'] must be a sequence of numbers or a str"),
    (dict(sweep={"F": [400, "x"]}), TypeError, "sweep['F'][1] must be a number, not str"),
    (dict(sweep={"F": [400, numpy.inf]}), ValueError, "sweep['F'][1] = inf lies beyond"),
    (dict(sweep={"F": "50:2000"}), ValueError, "sweep: F: '50:2000' is not FROM:TO:COUNT"),
    # A point alone is no number of a sweep string, though a data file reads it as 0.
    (dict(sweep={"F": ".:400:3"}), ValueError, "sweep: F: '.' is not a number"),
    (dict(sweep={"F": "50,-."}), ValueError, "sweep: F: '-.' is not a number"),
    (dict(sweep={"F": [[1, 2]]}), ValueError, "sweep['F'] must be one-dimensional"),
    (dict(sweep=[("F", [1])]), TypeError, "sweep must be a dict"),
    (dict(type="shell,shell"), ValueError, "type: 'shell' given twice"),
    (dict(type=[]), TypeError, "type must be a str or a non-empty sequence of str"),
    (dict(criterion="mass,"), ValueError, "criterion: unknown criterion ''"),
    (dict(jobs=0), ValueError, "jobs: 0 is not a number of jobs from 1 to 1024"),
    (dict(jobs=2.0), TypeError, "jobs must be an int or None, not float"),
    (dict(jobs=numpy.int64(0)), ValueError, "jobs: 0 is not a number of jobs"),  # integral, as int
    (dict(sweep={"F": "1" * 10**6}), ValueError, "' is not a number (1000028 characters)"),
    (dict(search="fast"), ValueError, "search: unknown search 'fast'"),
    (dict(voltages={"U1": 230, "U2": 12}), TypeError, "voltages must be a pair (U1, U2)"),
    (dict(voltages=(230, None)), ValueError, "voltages: U2 is None and not swept"),
    (dict(voltages=(230, 12), sweep={"U2": [6]}), ValueError, "U2 is both given and swept"),
    (dict(sweep={"U2": [6]}), ValueError, "sweep: U2 is a voltage of the windings"),
    (dict(sweep={"U1": "1:2"}), ValueError, "sweep: U1: '1:2' is not FROM:TO:COUNT"),
    (dict(require="kpd>=0.9"), ValueError, "require: the legacy search takes no requirements"),
    (dict(require="N1>=10", search="thorough"), ValueError, "N1' is a figure of the windings"),
    (dict(sweep={"F": "1:2:100000", "Pg": "1:2:100000"}), ValueError,
     "sweep: more than 1000000000 designs"),
])
def test_bad_arguments_name_the_argument(data_file, arguments, error, words):
    with pytest.raises(error) as raised:
        trafo.sweep(trafo.read_data_file(data_file), **arguments)
    assert words in str(raised.value)


def test_the_problem_must_be_problems(data_file):
    for wrong in (None, [], [trafo.read_data_file(data_file), 3], "data.txt"):
        with pytest.raises(TypeError, match="problem must be a trafo.Problem"):
            trafo.sweep(wrong)


def test_sweeps_of_several_python_threads_do_not_mix(data_file):
    import threading
    problem = trafo.read_data_file(data_file)
    arguments = [dict(type="shell", sweep={"F": "50:2000:24"}),
                 dict(type="toroid", criterion="volume", sweep={"t_max": "30:90:24"})]
    alone = [trafo.sweep(problem, jobs=2, **a) for a in arguments]
    together = [None, None]

    def run(k):
        together[k] = trafo.sweep(problem, jobs=2, **arguments[k])

    threads = [threading.Thread(target=run, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        assert all(numpy.array_equal(a[k], b[k], equal_nan=a[k].dtype != object) for k in a)


def test_lists_and_any_case_name_the_same_designs(data_file):
    problem = trafo.read_data_file(data_file)
    plain = trafo.sweep(problem, type="shell,toroid", criterion="mass", sweep={"F": [50, 400]})
    listed = trafo.sweep(problem, type=["Shell", "TOROID"], criterion=["Mass"],
                         sweep={"f": [50, 400]})
    assert list(plain) == list(listed)
    for name in plain:
        assert numpy.array_equal(plain[name], listed[name], equal_nan=plain[name].dtype.kind == "f")
    assert trafo.design(problem, type="Toroid", criterion="VOLUME").obj == trafo.design(
        problem, type="toroid", criterion="volume").obj


LIMITED = r"""
import resource, sys
# 2 GiB of address space: the interpreter, numpy and the module take some 0.5 GiB of it.
resource.setrlimit(resource.RLIMIT_AS, (2 << 30, resource.RLIM_INFINITY))
import trafo
problem = trafo.read_data_file(sys.argv[1])
for text in ("50:2000:1000000000", "50:2000:2000000"):
    try:
        trafo.sweep(problem, sweep={"F": text}, jobs=2)
        print("designed", text)
    except ValueError as e:
        print(e)
print(len(trafo.sweep(problem, sweep={"F": "50:2000:3"}, jobs=2)["F"]))
"""


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="AddressSanitizer's shadow memory cannot live within a 2 GiB limit")
def test_a_result_that_cannot_fit_is_refused_at_once(data_file):
    """A sweep's values are made as the designs need them, and a result larger than the memory
    left is a ValueError before any design: a billion values of F once took 8 GB before the
    first design, two million designs would fill more than the 2 GiB the child may map."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    done = subprocess.run([sys.executable, "-c", LIMITED, str(data_file)], capture_output=True,
                          text=True, env=env, timeout=60)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    fields = len(trafo.FIELDS)
    size = f"{fields * 8:.1f} GB" if fields * 8 < 1000 else f"{fields * 8 / 1000:.1f} TB"
    assert lines[0].startswith(f"sweep: 1,000,000,000 designs of {fields} fields make a result of "
                               f"{size} (8 bytes a value)"), lines[0]
    assert lines[0].endswith("of memory are available")
    assert lines[1].startswith(f"sweep: 2,000,000 designs of {fields} fields"), lines[1]
    assert lines[2] == "3", "a small sweep is designed within the same limit"
