"""Shared fixtures of trafo-web's tests: the server on a free port (TRAFO_WEB), trafo-batch
(TRAFO_BATCH) run on the same data, and a client that posts the page's form as a browser does.
pytest's temporary folders go into one folder under TMPDIR that goes when the run ends."""

import http.client
import os
import re
import shutil
import signal
import subprocess
import tempfile
import uuid

import pytest

# The README's session data as trafo saves it: the page's first values.
SAMPLE_DATA = (
    b" 3.0000000000E-01\r\n 9.5000000000E-01\r\n 1.1100000000E+00\r\n 1.2000000000E+00\r\n"
    b" 1.0000000000E+02\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+01\r\n"
    b" 1.0000000000E+03\r\n 1.3000000000E+00\r\n 1.7000000000E+00\r\n 7.6500000000E+00\r\n"
    b" 5.0000000000E+01\r\n 1.5000000000E+00\r\n 1.2000000000E-03\r\n 8.9000000000E+00\r\n"
    b" 5.0000000000E+01\r\n 4.0000000000E+02\r\n 2.0000000000E-01 1.5000000000E+00\r\n"
    b" 1.0000000000E+00 6.0000000000E+00\r\n 5.0000000000E-01 3.0000000000E+00\r\n"
    b" 5.0000000000E-01 3.0000000000E+00\r\n 5.0000000000E-01 4.0000000000E+00\r\n")

# The same values as the form shows them, in the order of the data file.
SAMPLE_FIELDS = {
    "Ko": "0.3", "Kc": "0.95", "Kf": "1.11", "R": "1.2", "Pg": "100", "B1": "1", "AF": "2",
    "Fn": "50", "Fv": "1000", "GMH": "1.3", "GMK": "1.7", "gc_density": "7.65", "F1": "50",
    "P1": "1.5", "alpha": "0.0012", "gk_density": "8.9", "t_max": "50", "F": "400",
    "b_lo": "0.2", "b_hi": "1.5", "j_lo": "1", "j_hi": "6", "x_lo": "0.5", "x_hi": "3",
    "y_lo": "0.5", "y_hi": "3", "z_lo": "0.5", "z_hi": "4",
}

_own_basetemp = None


def pytest_configure(config):
    global _own_basetemp
    if config.option.basetemp is None:
        _own_basetemp = tempfile.mkdtemp(prefix="trafo-web-pytest-")
        config.option.basetemp = _own_basetemp


def pytest_unconfigure(config):
    if _own_basetemp is not None:
        shutil.rmtree(_own_basetemp, ignore_errors=True)


def program(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.skip(f"{variable} does not name the built program (ctest sets it)")
    return path


class Server:
    """trafo-web started on a free port of 127.0.0.1; `stop` ends it by SIGTERM and gives its
    exit status."""

    def __init__(self, *args):
        self.process = subprocess.Popen([program("TRAFO_WEB"), "--port", "0", *args],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.process.stdout.readline().decode()
        match = re.search(r"http://([^/]+):(\d+)/", line)
        assert match, f"no address printed: {line!r} {self.process.stderr.read()!r}"
        self.host, self.port = match.group(1), int(match.group(2))
        self.url = match.group(0)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(timeout=60)
        self.process.stdout.close()
        self.process.stderr.close()
        return status


@pytest.fixture(scope="module")
def server():
    s = Server()
    yield s
    assert s.stop() == 0


def form(**changes):
    """The page's first form (a shell-type design for minimum mass by the legacy search) with
    `changes`; a value None leaves the field out, a list gives a field once per value."""
    fields = dict(SAMPLE_FIELDS, type="shell", criterion="mass", search="legacy", vary="none",
                  name="data.txt", U1="", U2="", require="")
    fields.update(changes)
    return {k: v for k, v in fields.items() if v is not None}


def multipart(fields, files=()):
    """A multipart/form-data body as a browser sends it: (content type, bytes)."""
    boundary = "----trafo" + uuid.uuid4().hex
    parts = []
    for name, value in fields.items():
        for v in value if isinstance(value, list) else [value]:
            parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n'
                         .encode() + str(v).encode() + b"\r\n")
    for name, filename, content in files:
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"; '
                     f'filename="{filename}"\r\nContent-Type: application/octet-stream\r\n\r\n'
                     .encode() + content + b"\r\n")
    parts.append(f"--{boundary}--\r\n".encode())
    return f"multipart/form-data; boundary={boundary}", b"".join(parts)


class Answer:
    def __init__(self, response):
        self.status = response.status
        self.headers = {k.lower(): v for k, v in response.getheaders()}
        self.body = response.read()

    @property
    def text(self):
        return self.body.decode("utf-8")


def request(server, method, path="/", body=None, headers=None):
    connection = http.client.HTTPConnection(server.host, server.port, timeout=120)
    try:
        connection.request(method, path, body=body,
                           headers=dict({"Host": f"{server.host}:{server.port}"}, **(headers or {})))
        return Answer(connection.getresponse())
    finally:
        connection.close()


def post(server, fields, files=(), headers=None):
    content_type, body = multipart(fields, files)
    return request(server, "POST", "/", body,
                   dict({"Content-Type": content_type,
                         "Origin": f"http://{server.host}:{server.port}"}, **(headers or {})))


@pytest.fixture
def folder(tmp_path_factory):
    return tmp_path_factory.mktemp("t")


@pytest.fixture
def batch(folder):
    """Runs trafo-batch in `folder`, where data.txt is the sample (or `data` given); returns its
    standard output, and keeps its standard error in `run.stderr`."""
    path = program("TRAFO_BATCH")

    def run(*args, data=SAMPLE_DATA, name="data.txt"):
        (folder / name).write_bytes(data)
        done = subprocess.run([path, *map(str, args), name], capture_output=True, cwd=folder,
                              env=dict(os.environ, LC_ALL="C"), timeout=300)
        assert done.returncode not in (64, 70, 74), done.stderr.decode(errors="replace")
        run.stderr = done.stderr
        return done.stdout

    run.folder = folder
    return run
