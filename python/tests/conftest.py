"""Shared fixtures: the sample data file, trafo-batch (its path from TRAFO_BATCH) and a reader of
its CSV. pytest's temporary folders go into one folder under TMPDIR that goes when the run ends."""

import csv
import io
import math
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time

import pytest

# The sample problem of the README's session: 100 V·A at 400 Hz, shell-type steel-like losses.
SAMPLE_DATA = (
    b" 3.0000000000E-01\r\n 9.5000000000E-01\r\n 1.1100000000E+00\r\n 1.2000000000E+00\r\n"
    b" 1.0000000000E+02\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+01\r\n"
    b" 1.0000000000E+03\r\n 1.3000000000E+00\r\n 1.7000000000E+00\r\n 7.6500000000E+00\r\n"
    b" 5.0000000000E+01\r\n 1.5000000000E+00\r\n 1.2000000000E-03\r\n 8.9000000000E+00\r\n"
    b" 5.0000000000E+01\r\n 4.0000000000E+02\r\n 2.0000000000E-01 1.5000000000E+00\r\n"
    b" 1.0000000000E+00 6.0000000000E+00\r\n 5.0000000000E-01 3.0000000000E+00\r\n"
    b" 5.0000000000E-01 3.0000000000E+00\r\n 5.0000000000E-01 4.0000000000E+00\r\n")

_own_basetemp = None


def pytest_configure(config):
    global _own_basetemp
    if config.option.basetemp is None:
        _own_basetemp = tempfile.mkdtemp(prefix="trafo-pytest-")
        config.option.basetemp = _own_basetemp


def pytest_unconfigure(config):
    if _own_basetemp is not None:
        shutil.rmtree(_own_basetemp, ignore_errors=True)


@pytest.fixture(scope="session")
def source_dir():
    """The root of the sources these tests belong to."""
    return pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture
def folder(tmp_path_factory):
    """A private folder of a short name (the file layer uses the first 79 characters of a name),
    removed with the rest when the run ends."""
    return tmp_path_factory.mktemp("t")


@pytest.fixture
def data_file(folder):
    """The sample data file, as trafo saves it."""
    path = folder / "data.txt"
    path.write_bytes(SAMPLE_DATA)
    return path


@pytest.fixture(scope="session")
def batch():
    """Runs trafo-batch with arguments; returns its standard output as bytes, with notes=True
    also the lines of its standard error without the program's name (its notes)."""
    program = os.environ.get("TRAFO_BATCH")
    if not program or not os.access(program, os.X_OK):
        pytest.skip("TRAFO_BATCH does not name the built trafo-batch (ctest sets it)")

    def run(*args, status=0, notes=False):
        """status None takes any exit status."""
        env = dict(os.environ, LC_ALL="C")
        done = subprocess.run([program, *map(str, args)], capture_output=True, env=env,
                              timeout=120)
        assert status is None or done.returncode == status, done.stderr.decode(errors="replace")
        if not notes:
            return done.stdout
        prefix = "trafo-batch: "
        lines = done.stderr.decode("utf-8", "surrogateescape").splitlines()
        assert all(line.startswith(prefix) for line in lines), lines
        return done.stdout, [line[len(prefix):] for line in lines]

    return run


def sleeping(pid):
    """Whether the process `pid` is asleep, waiting (as /proc tells it)."""
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "S"


def interrupt_each_wait(child, count):
    """Interrupts a child `count` times: after each line it writes ("ready" or "waiting"), once it
    sleeps in its wait, with SIGINT; returns the line it writes after each interrupt."""
    said = []
    for _ in range(count):
        line = child.stdout.readline()
        assert line.strip() in ("ready", "waiting"), child.stderr.read()
        deadline = time.monotonic() + 60
        while not sleeping(child.pid):
            assert child.poll() is None and time.monotonic() < deadline, "no wait began"
            time.sleep(0.005)
        child.send_signal(signal.SIGINT)
        said.append(child.stdout.readline().strip())
    return said


def read_csv(data):
    """trafo-batch's CSV: the header and the rows as lists of str."""
    rows = list(csv.reader(io.StringIO(data.decode("utf-8", "surrogateescape"), newline="")))
    return rows[0], rows[1:]


def same_cell(text, value):
    """Whether a CSV cell and a value of trafo.sweep or Design are the same, bit for bit."""
    if text == "":
        return value is None or value == "" or (isinstance(value, float) and math.isnan(value))
    if isinstance(value, bool):
        return text == ("true" if value else "false")
    if isinstance(value, str):
        return text == value
    if isinstance(value, bool):
        return text == ("true" if value else "false")
    if isinstance(value, float) and float(text).hex() != value.hex():
        return False
    return float(text) == value


def assert_same_table(csv_data, columns):
    """trafo.sweep's columns hold what trafo-batch's CSV holds: the same names in the same
    order, the same rows, the same values."""
    header, rows = read_csv(csv_data)
    assert header == list(columns)
    arrays = [columns[name] for name in header]
    assert all(len(a) == len(rows) for a in arrays)
    for r, row in enumerate(rows):
        for name, text, array in zip(header, row, arrays):
            value = array[r]
            value = value.item() if hasattr(value, "item") else value
            assert same_cell(text, value), f"row {r}, {name}: CSV {text!r}, module {value!r}"
