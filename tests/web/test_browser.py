"""trafo-web in a real browser: Debian's Chromium, headless, driven through ChromeDriver by
Selenium, against the server on a free port. A person's steps: type into the fields, tick the
boxes, press the buttons, read the results off the page; they are checked against trafo-batch.
Skipped with the reason where Selenium, the browser or its driver is missing. A screenshot of each
page is kept in TRAFO_WEB_SHOTS (the build folder). A start of the browser that fails is told with
the ends of its logs and tried once more; a check of the page is never run again."""

import html.parser
import os
import re
import shutil

import pytest

from conftest import Server

webdriver = pytest.importorskip("selenium.webdriver", reason="Selenium (python3-selenium) is not installed")
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.common.exceptions import StaleElementReferenceException, WebDriverException  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

import chromium_session  # noqa: E402


def found(setting, *names):
    """A program named by the environment variable `setting`, or the first of `names` on PATH."""
    given = os.environ.get(setting)
    if given:
        return given if os.access(given, os.X_OK) else None
    return next((p for p in map(shutil.which, names) if p), None)


def open_browser(request, tmp_path_factory, scripts=True):
    """A fixture's browser, its start told and tried again as chromium_session does; with
    `scripts` False it runs no script of any page."""
    chromium = found("TRAFO_CHROMIUM", "chromium", "chromium-browser")
    driver_path = found("TRAFO_CHROMEDRIVER", "chromedriver")
    if not chromium or not driver_path:
        pytest.skip("no Chromium and ChromeDriver (Debian: chromium, chromium-driver; or set "
                    "TRAFO_CHROMIUM and TRAFO_CHROMEDRIVER)")
    plugins = request.config.pluginmanager

    def say(text):  # on the test's output even when the tests pass
        with plugins.get_plugin("capturemanager").global_and_fixture_disabled():
            plugins.get_plugin("terminalreporter").write_line(text)

    session = chromium_session.start(chromium, driver_path, tmp_path_factory.mktemp("browser"),
                                     say, scripts=scripts)
    session.driver.set_page_load_timeout(120)
    failed_before = request.session.testsfailed
    yield session.driver
    if request.session.testsfailed > failed_before:
        say(session.log_tails())  # a browser that crashed tells why here
    session.close()


@pytest.fixture(scope="module")
def browser(request, tmp_path_factory):
    yield from open_browser(request, tmp_path_factory)


@pytest.fixture(scope="module")
def page_server():
    s = Server()
    yield s
    assert s.stop() == 0


def shot(browser, name):
    folder = os.environ.get("TRAFO_WEB_SHOTS")
    if folder:
        browser.save_screenshot(os.path.join(folder, name))


def type_into(browser, name, text):
    field = browser.find_element(By.NAME, name)
    field.clear()
    field.send_keys(text)


def replaced(old):
    """Whether the page of the element `old` has been replaced. Chromium answers for a node of a
    document being torn down either "stale element reference" or, in the moment of the swap, an
    inspector error ("Node with given id does not belong to the document"), which Selenium's
    staleness_of takes for a failure; both mean the answer's page is on its way."""
    def gone(_):
        try:
            old.is_enabled()
            return False
        except StaleElementReferenceException:
            return True
        except WebDriverException as e:
            if "does not belong to the document" in (e.msg or ""):
                return True
            raise
    return gone


def press(browser, action):
    old = browser.find_element(By.TAG_NAME, "html")
    browser.find_element(By.ID, f"action_{action}").click()
    WebDriverWait(browser, 120).until(replaced(old))  # the answer's page has replaced it
    WebDriverWait(browser, 120).until(lambda b: b.find_elements(By.ID, "results"))


def figures(browser, table):
    """The rows of a figures table as the page shows them: symbol -> (value, unit)."""
    rows = {}
    for row in browser.find_elements(By.CSS_SELECTOR, f"#{table} tr[data-name]"):
        cells = row.find_elements(By.TAG_NAME, "td")
        rows[row.get_attribute("data-name")] = (cells[0].text, cells[1].text)
    return rows


class TableText(html.parser.HTMLParser):
    """The cells' texts of an HTML table, row by row."""

    def __init__(self):
        super().__init__()
        self.rows, self._cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self._cell = ""

    def handle_data(self, data):
        if self._cell is not None:
            self._cell += data

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self._cell is not None:
            self.rows[-1].append(self._cell.strip())
            self._cell = None


def table_rows(markup):
    parser = TableText()
    parser.feed(markup)
    return parser.rows


def reads_as(shown, exact):
    """Whether the page's value, rounded to five significant digits, reads as `exact` (the report's
    seven decimals or the CSV's shortest digits)."""
    shown, exact = float(shown), float(exact)
    return abs(shown - exact) <= max(5e-8, abs(exact) * 5e-5)


def report_figures(report):
    """The value lines of trafo-batch's report: symbol -> value."""
    values = {}
    for line in report.decode().splitlines():
        match = re.match(r"^(\S.*?)=\s*([-0-9.]+)", line)
        if match:
            values[match.group(1).split()[-1]] = match.group(2)
    return values


def test_the_sample_as_the_page_opens_is_trafo_batch_design(browser, page_server, batch):
    browser.get(page_server.url)
    press(browser, "design")
    shown = figures(browser, "design")
    expected = report_figures(batch("-t", "shell", "-c", "mass"))
    assert shown.keys() == expected.keys()
    assert all(reads_as(v, expected[k]) for k, (v, _) in shown.items()), shown
    assert shown["Ves"] == ("0.0041546", "кг/(В·А)")  # the README's report


def test_a_person_designs_a_toroid_with_windings(browser, page_server, batch):
    browser.get(page_server.url)
    assert browser.find_element(By.TAG_NAME, "html").get_attribute("lang") == "ru"
    browser.find_element(By.ID, "type_shell").click()  # untick the shell-type
    browser.find_element(By.ID, "type_toroid").click()
    browser.find_element(By.ID, "search_thorough").click()
    type_into(browser, "Pg", "60")
    type_into(browser, "U1", "230")
    type_into(browser, "U2", "24")
    press(browser, "design")
    shown = figures(browser, "design")
    expected = report_figures(batch("-t", "toroid", "-c", "mass", "--search", "thorough",
                                    "--set", "Pg=60", "--voltages", "230:24"))
    assert all(reads_as(v, expected[k]) for k, (v, _) in shown.items()), shown
    assert shown["b"][1] == "Тл" and shown["kpd"][1] == "%"
    windings = figures(browser, "windings")
    assert all(reads_as(v, expected[k]) for k, (v, _) in windings.items()), windings
    assert "N1" in windings and "t_built" in windings
    # The form keeps what was typed.
    assert browser.find_element(By.NAME, "Pg").get_attribute("value") == "60"
    assert browser.find_element(By.ID, "type_toroid").is_selected()
    shot(browser, "web-design.png")


def test_a_person_designs_two_secondaries_one_rectified(browser, page_server, batch):
    browser.get(page_server.url)
    type_into(browser, "U1", "230")
    for name, text in (("U2", "12"), ("I2", "2"), ("U3", "5"), ("I3", "0.5")):
        type_into(browser, name, text)
    browser.find_element(By.CSS_SELECTOR, "#load3 option[value=bridge]").click()
    press(browser, "design")
    windings = figures(browser, "windings")
    expected = report_figures(batch("-t", "shell", "-c", "mass", "--voltages",
                                    "230:12@2,5@0.5/bridge"))
    assert "U3" in windings and "I_peak3" in windings
    assert all(reads_as(v, expected[k]) for k, (v, _) in windings.items()), windings
    assert browser.find_element(By.CSS_SELECTOR, "#load3 option[value=bridge]").is_selected()


def test_a_sweep_draws_its_chart(browser, page_server, batch):
    browser.get(page_server.url)
    browser.find_element(By.ID, "vary_sweep").click()
    type_into(browser, "sweep_values", "50:2000:40")
    browser.find_element(By.ID, "criterion_volume").click()
    press(browser, "design")
    assert browser.find_elements(By.CSS_SELECTOR, "#chart svg")
    # The table as the browser holds it, read at once (a cell at a time is slow over WebDriver).
    markup = browser.find_element(By.ID, "designs").get_attribute("outerHTML")
    rows = table_rows(markup)
    assert len(rows) == 1 + 80
    header = re.findall(r'<th data-name="([^"]+)"', markup)
    csv = batch("-t", "shell", "-c", "mass,volume", "-f", "csv", "--sweep", "F=50:2000:40").decode()
    lines = [line.split(",") for line in csv.splitlines()]
    names = lines[0]
    words = {"shell": "броневой", "mass": "массы", "volume": "объёма", "true": "да", "false": "нет"}
    percent = {"kpd", "kpd_built", "regulation", "fill_built"}
    for cells, line in zip(rows[1:], lines[1:]):
        for name, cell in zip(header, cells):
            exact = line[names.index(name)]
            if name == "notes" or not exact:
                continue
            if exact in words:
                assert cell == words[exact], name
            else:  # rounded for reading, a fraction in per cent
                assert reads_as(cell, float(exact) * (100 if name in percent else 1)), name
    shot(browser, "web-sweep.png")


def test_the_english_page_says_an_error(browser, page_server):
    browser.get(page_server.url)
    browser.find_element(By.LINK_TEXT, "English").click()
    WebDriverWait(browser, 60).until(lambda b: b.find_element(By.TAG_NAME, "html").get_attribute("lang") == "en")
    assert browser.find_element(By.CSS_SELECTOR, "label[for=Ko]").text == "Window fill factor Ko"
    assert browser.find_element(By.ID, "action_design").text == "Design"
    type_into(browser, "Ko", "0,3")
    press(browser, "design")
    error = browser.find_element(By.ID, "error").text
    assert "Ko: '0,3' is not a number" in error
    assert browser.find_element(By.NAME, "Ko").get_attribute("value") == "0,3"  # kept to be mended
    assert browser.find_element(By.TAG_NAME, "html").get_attribute("lang") == "en"
    shot(browser, "web-error.png")
