"""Problem.write_data_file writes a file whole or not at all, as trafo-batch writes its outputs:
where the new text does not fit (the file-size limit, a full disk) the old file keeps its text,
and the error is an OSError with the system's error number."""

import errno
import json
import subprocess
import sys

import pytest

# Runs in a process of its own, so that a file-size limit or a mount namespace stays there; prints
# what became of the old file.
_CHILD = r"""
import ctypes, json, os, resource, sys
import trafo
kind, linked, folder, data = sys.argv[1], sys.argv[2] == "1", sys.argv[3], sys.argv[4]
limit, full = kind == "limit", kind == "full"
problem = trafo.read_data_file(data)
if full:
    libc = ctypes.CDLL(None, use_errno=True)
    MS_REC, MS_PRIVATE = 0x4000, 1 << 18
    if (libc.unshare(0x00020000) != 0
            or libc.mount(None, b"/", None, MS_REC | MS_PRIVATE, None) != 0
            or libc.mount(b"tmpfs", folder.encode(), b"tmpfs", 0, b"size=64k") != 0):
        print(json.dumps({"skip": "no tmpfs in a private mount namespace: "
                                  + os.strerror(ctypes.get_errno())}))
        sys.exit(0)
target = os.path.join(folder, "problem.txt")
with open(target, "wb") as f:
    f.write(b"old\n")
if linked:
    os.link(target, os.path.join(folder, "other.txt"))
if full:
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
    try:
        while os.write(fd, b"f" * 4096) > 0:
            pass
    except OSError:
        pass
    os.close(fd)
if limit:
    resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
result = {"error": None}
try:
    problem.write_data_file(target)
except OSError as e:
    result["error"] = e.errno
except Exception as e:
    result["error"] = type(e).__name__
with open(target, "rb") as f:
    result["text"] = f.read().decode("latin-1")
result["names"] = sorted(os.listdir(folder))
print(json.dumps(result))
"""

CASES = [
    ("limit", False, errno.EFBIG, "a replaced file beyond the file-size limit"),
    ("limit", True, errno.EFBIG, "a file with another hard link, written in place"),
    ("full", False, errno.ENOSPC, "a replaced file on a full disk"),
]


@pytest.mark.parametrize("kind, linked, code, what", CASES, ids=[c[3] for c in CASES])
def test_a_write_that_does_not_fit_keeps_the_old_file(folder, data_file, kind, linked, code,
                                                      what):
    disk = folder / "disk"
    disk.mkdir()
    done = subprocess.run([sys.executable, "-c", _CHILD, kind, "1" if linked else "0", str(disk),
                           str(data_file)], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    result = json.loads(done.stdout)
    if "skip" in result:
        pytest.skip(result["skip"])
    assert result["error"] == code, what
    assert result["text"] == "old\n", what
    expected = ["other.txt", "problem.txt"] if linked else ["problem.txt"]
    if kind == "full":
        expected.append("filler")
    assert result["names"] == sorted(expected), "no temporary is left"
