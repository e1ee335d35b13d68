"""Ctrl-C in a long sweep: KeyboardInterrupt at once, every thread of the sweep ended."""

import os
import signal
import subprocess
import sys
import time

import pytest

CHILD = r"""
import os, sys
import trafo

def threads():
    return len(os.listdir("/proc/self/task"))

problem = trafo.read_data_file(sys.argv[1])
print("ready", threads(), flush=True)
try:
    # Some 500 s of designs on 4 threads: it ends early only when it is broken off.
    trafo.sweep(problem, type="shell,toroid", sweep={"F": "50:2000:2000000"}, jobs=4)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", threads(), flush=True)
"""


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


@pytest.mark.skipif(not os.path.isdir("/proc/self/task"), reason="no /proc to count threads")
def test_sigint_raises_keyboard_interrupt_and_ends_every_thread(data_file):
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(data_file)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        ready = child.stdout.readline().split()
        assert ready[0] == "ready", child.stderr.read()
        before = int(ready[1])
        # The sweep runs once its driver and three helpers are there.
        deadline = time.monotonic() + 60
        while thread_count(child.pid) < before + 4:
            assert child.poll() is None and time.monotonic() < deadline, "the sweep did not start"
            time.sleep(0.005)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    assert out.split() == ["interrupted", str(before)]
