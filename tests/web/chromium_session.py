"""Debian's Chromium, headless, driven through ChromeDriver, for the browser test; started so
that a start that fails says why. Each start has a folder of its own in the test's temporary
folder: the browser's profile and home (nothing goes to the user's), and the logs of ChromeDriver
and of Chromium, whose ends are told when the start fails. Its temporary files go to a folder of
their own that goes with the session. ChromeDriver takes a free port itself and tells it, so that
no other program can take the port in between."""

import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time

import urllib3
from selenium import webdriver
from selenium.common.exceptions import WebDriverException

# Bounds against a hang, not measures: a loaded machine may need many times the usual second.
DRIVER_READY_S = 60  # for ChromeDriver to tell its port
BROWSER_START_MS = 180_000  # ChromeDriver's wait for Chromium's DevTools (its own is 60 s)
DRIVER_END_S = 30
TAIL_LINES = 30
TAIL_WIDTH = 400  # a line of a screenshot's answer is megabytes long

# Chromium's socket that keeps a second browser off its profile, in its temporary folder: the path
# of a Unix socket has at most 107 bytes.
SOCKET = "/org.chromium.Chromium.XXXXXX/SingletonSocket"
SOCKET_PATH_MAX = 107

FLAGS = ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1500,1250")


class StartFailed(Exception):
    pass


def tail(path):
    if not path.exists():
        return f"--- {path.name}: nothing written"
    lines = path.read_text(errors="replace").splitlines()[-TAIL_LINES:]
    return "\n".join([f"--- the end of {path}:"] + [line[:TAIL_WIDTH] for line in lines])


def temporary_folder():
    """A folder of the browser's temporary files, short enough for its socket's path: in the
    TMPDIR of the test (whose own folder may lie too deep), else in /tmp."""
    base = tempfile.gettempdir()
    if len(os.path.join(base, "trafo-chromium-XXXXXXXX") + SOCKET) > SOCKET_PATH_MAX:
        base = "/tmp"
    return pathlib.Path(tempfile.mkdtemp(prefix="trafo-chromium-", dir=base))


def end_driver(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=DRIVER_END_S)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Session:
    """One Chromium under one ChromeDriver; `driver` is Selenium's handle on it."""

    def __init__(self, chromium, driver_path, folder, scripts=True):
        self.folder = folder
        self.scripts = scripts
        self.logs = [folder / "chromedriver.out", folder / "chromedriver.log",
                     folder / "chromium.log"]
        self.tmp = temporary_folder()
        try:
            self._start(chromium, driver_path)
        except BaseException:
            shutil.rmtree(self.tmp, ignore_errors=True)
            raise

    def _start(self, chromium, driver_path):
        folder = self.folder
        home = folder / "home"
        for part in ("profile", "home"):
            (folder / part).mkdir(parents=True)
        environment = dict(os.environ, TMPDIR=str(self.tmp), HOME=str(home),
                           XDG_CONFIG_HOME=str(home / ".config"),
                           XDG_CACHE_HOME=str(home / ".cache"),
                           XDG_DATA_HOME=str(home / ".local/share"))
        self.process = self._start_driver(driver_path, environment)
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in FLAGS + (f"--user-data-dir={folder / 'profile'}", "--enable-logging",
                             f"--log-file={folder / 'chromium.log'}"):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium will not start as root without it
        options.add_experimental_option("browserStartupTimeout", BROWSER_START_MS)
        if not self.scripts:  # the page as a browser without scripts shows it
            options.add_experimental_option(
                "prefs", {"profile.managed_default_content_settings.javascript": 2})
        try:
            self.driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{self.port}",
                                           options=options)
        except (WebDriverException, urllib3.exceptions.HTTPError, OSError) as error:
            end_driver(self.process)
            why = error.msg if isinstance(error, WebDriverException) else repr(error)
            raise StartFailed(self._failure(f"ChromeDriver could not start Chromium: {why}"))

    def _start_driver(self, driver_path, environment):
        out = self.folder / "chromedriver.out"
        with open(out, "wb") as sink:
            process = subprocess.Popen(
                [driver_path, "--port=0", f"--log-path={self.folder / 'chromedriver.log'}",
                 "--enable-chrome-logs"],
                stdin=subprocess.DEVNULL, stdout=sink, stderr=subprocess.STDOUT, env=environment)
        deadline = time.monotonic() + DRIVER_READY_S
        while True:
            told = re.search(rb"started successfully on port (\d+)", out.read_bytes())
            if told:
                self.port = int(told.group(1))
                return process
            if process.poll() is not None:
                raise StartFailed(self._failure(f"ChromeDriver ended with {process.returncode}"))
            if time.monotonic() > deadline:
                end_driver(process)
                raise StartFailed(self._failure(f"ChromeDriver told no port in {DRIVER_READY_S} s"))
            time.sleep(0.05)

    def _failure(self, what):
        return "\n".join([what] + [tail(log) for log in self.logs])

    def log_tails(self):
        return "\n".join(tail(log) for log in self.logs)

    def close(self):
        try:
            self.driver.quit()
        finally:
            end_driver(self.process)
            shutil.rmtree(self.tmp, ignore_errors=True)


def start(chromium, driver_path, folder, say, scripts=True):
    """A session; a start that fails is told by `say` and tried once more, in a folder of its
    own. Only the start: a check of the page that fails is never run again."""
    try:
        return Session(chromium, driver_path, folder / "start-1", scripts)
    except StartFailed as error:
        first = str(error)
    say(f"Chromium did not start; starting it once more. The first start:\n{first}")
    try:
        return Session(chromium, driver_path, folder / "start-2", scripts)
    except StartFailed as error:
        raise StartFailed(f"Chromium did not start, twice. The first start:\n{first}\n"
                          f"The second start:\n{error}") from None
