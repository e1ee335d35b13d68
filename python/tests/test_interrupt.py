"""Ctrl-C in a long sweep: KeyboardInterrupt at once, every thread of the sweep ended."""

import os
import signal
import subprocess
import sys
import time

import pytest

from conftest import interrupt_each_wait

CHILD = r"""
import os, sys, time
import trafo

def threads():
    return len(os.listdir("/proc/self/task"))

problem = trafo.read_data_file(sys.argv[1])
before = threads()
print("ready", before, flush=True)
try:
    # Some 500 s of designs on 4 threads: it ends early only when it is broken off.
    trafo.sweep(problem, type="shell,toroid", sweep={"F": "50:2000:2000000"}, jobs=4)
    print("finished", flush=True)
except KeyboardInterrupt:
    # A joined thread may stay listed a moment after it ended, on a loaded machine; one still at
    # work would stay for the minutes of the sweep.
    for _ in range(300):
        if threads() <= before:
            break
        time.sleep(0.01)
    print("interrupted", threads(), flush=True)
"""


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


ONE_DESIGN = r"""
import sys
import trafo

# A box as wide as z up to 1e9: the legacy search steps by 1 and would run for minutes.
problem = trafo.read_data_file(sys.argv[1]).replace(z_hi=1e9)
print("ready", flush=True)
try:
    trafo.design(problem, type="shell", criterion="mass")
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
# Python's own Ctrl-C handling is back once the design has ended.
import signal
print("handler", signal.getsignal(signal.SIGINT) is signal.default_int_handler, flush=True)
"""


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def interrupted(code, data_file, running, what):
    """Runs `code` in a child Python with the data file; once it prints "ready ..." and
    running(pid, ready words) holds, sends SIGINT; what the child printed after "ready" and the
    ready line's words. 240 s bound a hang (a debug or sanitized build computes several times
    slower); `what` names the computation in a failure."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    child = subprocess.Popen([sys.executable, "-c", code, str(data_file)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        ready = child.stdout.readline().split()
        assert ready[:1] == ["ready"], child.stderr.read()
        deadline = time.monotonic() + 60
        while not running(child.pid, ready):
            assert child.poll() is None and time.monotonic() < deadline, f"the {what} did not start"
            time.sleep(0.005)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=240)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    return out.split(), ready


@pytest.mark.skipif(not os.path.isdir("/proc/self/task"), reason="no /proc to count threads")
def test_sigint_raises_keyboard_interrupt_and_ends_every_thread(data_file):
    # The sweep runs once its driver and three helpers are there.
    out, ready = interrupted(CHILD, data_file,
                             lambda pid, ready: thread_count(pid) >= int(ready[1]) + 4, "sweep")
    assert out == ["interrupted", ready[1]]


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="no /proc to see the design compute")
def test_sigint_ends_one_long_design_at_once(data_file):
    # Interrupted only once it computes: a fifth of a second of processor time after "ready".
    start = []

    def computing(pid, ready):
        ticks = cpu_ticks(pid)
        start[:] = start or [ticks]
        return ticks >= start[0] + 20

    out, _ = interrupted(ONE_DESIGN, data_file, computing, "design")
    assert out == ["interrupted", "handler", "True"]


BACKGROUND_DESIGN = r"""
import sys, threading, time
import trafo

# About a second of one design in an optimised build (several in a debug build), in a thread of
# its own, the main thread only waiting for it; it runs twice, so it is kept short.
problem = trafo.read_data_file(sys.argv[1]).replace(z_hi=2e5)
result = []

def design():
    try:
        result.append(trafo.design(problem, type="shell", criterion="mass").report())
    except KeyboardInterrupt:
        result.append("interrupted")

worker = threading.Thread(target=design)
worker.start()
print("ready", flush=True)
try:
    while worker.is_alive():
        time.sleep(0.01)
    print("main-finished", flush=True)
except KeyboardInterrupt:
    print("main-interrupted", flush=True)
worker.join()
same = result[0] == trafo.design(problem, type="shell", criterion="mass").report()
print("thread", "interrupted" if result[0] == "interrupted" else "finished", same, flush=True)
"""


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="no /proc to see the design compute")
def test_sigint_interrupts_the_main_thread_only(data_file):
    # Python raises KeyboardInterrupt in its main thread alone: a design in another thread goes on
    # to the very design it gives undisturbed.
    start = []

    def computing(pid, ready):
        ticks = cpu_ticks(pid)
        start[:] = start or [ticks]
        return ticks >= start[0] + 20

    out, _ = interrupted(BACKGROUND_DESIGN, data_file, computing, "design")
    assert out == ["main-interrupted", "thread", "finished", "True"]


FILE_WAIT = r"""
import sys
import trafo

problem = trafo.read_data_file(sys.argv[1])
fifo = sys.argv[1] + ".fifo"
print("ready", flush=True)
for wait in (lambda: trafo.read_data_file(fifo), lambda: problem.write_data_file(fifo)):
    try:
        wait()
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    print("waiting", flush=True)
"""


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="no /proc to see the child wait")
def test_sigint_ends_the_waits_of_a_data_file_on_a_fifo_without_its_other_side(data_file):
    # A FIFO that nobody opens: reading waits for a writer, writing for a reader. Each wait gets
    # its own SIGINT once the child sleeps in it.
    os.mkfifo(str(data_file) + ".fifo")
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    child = subprocess.Popen([sys.executable, "-c", FILE_WAIT, str(data_file)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        said = interrupt_each_wait(child, 2)
        out, err = child.communicate(timeout=240)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    assert said == ["interrupted", "interrupted"]
