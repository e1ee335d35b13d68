"""trafo-web's page as an engineer reads it, in a real browser (the harness of test_browser.py):
every field with its label, unit and hint in the page's language, no Russian on the English page,
no command-line option on either, a catalogue result that names its core, and a chart whose
smallest text is at least 11 px as shown; with its script and without. Screenshots of each page
go to TRAFO_WEB_SHOTS."""

import re

import pytest

from test_browser import (browser, open_browser, page_server, press, shot,  # noqa: F401
                          type_into)

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


@pytest.fixture(scope="module")
def browser_without_script(request, tmp_path_factory):
    """The same browser with scripts switched off: the page must work as a plain form."""
    yield from open_browser(request, tmp_path_factory, scripts=False)


CYRILLIC = re.compile("[а-яёА-ЯЁ]")
OPTION = re.compile(r"(^|[\s'\"(])--[a-z]")

# Every field of the form as the page shows it: its name, its label (a <label for>, else its
# aria-label), its hint (title), and for a number its unit cell; read at once by a script.
FIELDS = """
return Array.from(document.querySelectorAll(
    'form.inputs input[type=text], form.inputs select, form.inputs textarea')).map(f => {
  const label = document.querySelector('label[for="' + f.id + '"]');
  const row = f.closest('tr');
  const unit = row && f.classList.contains('number') ? row.querySelector('td.unit') : null;
  return {name: f.name, label: label ? label.textContent : (f.getAttribute('aria-label') || ''),
          hint: f.title || (label ? label.title : ''), number: f.classList.contains('number'),
          unit: unit ? unit.textContent : null};
});
"""

# The page's words a reader meets: its text and the attributes a browser shows, leaving out what is
# marked as another language (the link to the Russian page).
WORDS = """
const own = e => !e.closest('[lang]:not(html)');
const words = [];
const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
while (walk.nextNode()) if (own(walk.currentNode.parentElement)) words.push(walk.currentNode.data);
for (const e of document.body.querySelectorAll('[title], [placeholder], [aria-label]')) {
  if (own(e)) words.push(e.title || '', e.placeholder || '', e.getAttribute('aria-label') || '');
}
return words.join('\\n');
"""

# The smallest text of the chart as shown: its font size times the chart's scale on the page.
SMALLEST_CHART_TEXT = """
const svg = document.querySelector('#chart svg');
const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
return Math.min(...Array.from(svg.querySelectorAll('text'))
    .map(t => parseFloat(getComputedStyle(t).fontSize) * scale));
"""


def open_page(browser, server, english):
    browser.get(server.url + ("?lang=en" if english else ""))


def check_fields(browser, english):
    fields = browser.execute_script(FIELDS)
    assert len(fields) > 40
    for f in fields:
        assert f["label"].strip(), f
        assert f["hint"].strip(), f
        if f["number"]:
            assert f["unit"] and f["unit"].strip(), f
        if english:
            assert not CYRILLIC.search(f["label"] + f["hint"]), f
        else:
            assert CYRILLIC.search(f["label"]) and CYRILLIC.search(f["hint"]), f
    # Each group of choices is labelled and hinted too.
    for group in browser.find_elements(By.CSS_SELECTOR, "div.row[id^=group_] > span.what"):
        assert group.text.strip() and group.get_attribute("title").strip()


def check_words(browser, english):
    words = browser.execute_script(WORDS)
    if english:
        assert not CYRILLIC.search(words), CYRILLIC.search(words) and words[
            max(0, CYRILLIC.search(words).start() - 80):CYRILLIC.search(words).start() + 80]
    assert not OPTION.search(words), words[OPTION.search(words).start():][:120]


@pytest.mark.parametrize("english", [False, True], ids=["Russian", "English"])
def test_every_field_speaks_the_pages_language(browser, page_server, english):
    open_page(browser, page_server, english)
    check_fields(browser, english)
    check_words(browser, english)
    # A design with its windings and the warnings of its bounds, in the page's words throughout.
    type_into(browser, "U1", "230")
    type_into(browser, "U2", "12")
    press(browser, "design")
    assert browser.find_elements(By.ID, "windings")
    check_fields(browser, english)
    check_words(browser, english)
    unit = browser.find_element(By.CSS_SELECTOR, '#design tr[data-name="s"] td.unit').text
    assert unit == ("m²" if english else "м²")
    shot(browser, "page-en.png" if english else "page-ru.png")


@pytest.mark.parametrize("english", [False, True], ids=["Russian", "English"])
def test_a_catalogue_result_names_its_core(browser, page_server, english):
    open_page(browser, page_server, english)
    type_into(browser, "U1", "230")
    type_into(browser, "U2", "12")
    type_into(browser, "F", "50")
    type_into(browser, "candidates", "2")
    browser.find_element(By.ID, "cores_ei").click()
    press(browser, "design")
    table = browser.find_element(By.ID, "designs")
    heads = [th.get_attribute("data-name") for th in table.find_elements(By.TAG_NAME, "th")]
    for name in ("core", "mass_built", "regulation", "core_holds"):
        assert name in heads, heads
    cores = [row.find_elements(By.TAG_NAME, "td")[heads.index("core")].text
             for row in table.find_elements(By.CSS_SELECTOR, "tr")[1:]]
    assert len(cores) == 3 and all(re.fullmatch(r"EI\d+x\d+", c) for c in cores), cores
    # The chart names them beside their points, and every point in its tooltip.
    named = {t.text for t in browser.find_elements(By.CSS_SELECTOR, "#chart svg text.point-name")}
    assert set(cores) <= named
    assert not browser.find_elements(By.CSS_SELECTOR, "#chart svg polyline")
    check_words(browser, english)
    assert browser.execute_script(SMALLEST_CHART_TEXT) >= 11
    shot(browser, "page-catalogue-en.png" if english else "page-catalogue-ru.png")


def test_the_page_designs_as_the_fields_change_with_its_script(browser, page_server):
    open_page(browser, page_server, False)
    page = browser.find_element(By.TAG_NAME, "html")
    browser.find_element(By.ID, "live").click()
    # The results are replaced as a whole: each look reads them in one script, never an element
    # that a newer answer may have taken away.
    def ves(b):
        return b.execute_script("const e = document.querySelector("
                                "'#design tr[data-name=\"Ves\"] td.value'); "
                                "return e ? e.textContent : null;")
    first = WebDriverWait(browser, 120).until(ves)
    # A new value at once, as a paste gives it, so that no half-typed value is designed between.
    browser.execute_script("const f = document.getElementById('Pg'); f.value = '60'; "
                           "f.dispatchEvent(new Event('input', {bubbles: true}));")
    WebDriverWait(browser, 120).until(lambda b: ves(b) not in (None, first))
    live = ves(browser)
    assert page.get_attribute("lang") == "ru"  # the same page, its results replaced in place
    # The Design button gives the same figures for the same fields.
    press(browser, "design")
    assert browser.find_element(By.CSS_SELECTOR, '#design tr[data-name="Ves"] td.value').text == live


@pytest.mark.parametrize("english", [False, True], ids=["Russian", "English"])
def test_without_its_script_the_page_is_a_form_that_works(browser_without_script, page_server,
                                                          english):
    b = browser_without_script
    open_page(b, page_server, english)
    assert not b.find_elements(By.ID, "live")  # the script's box is not there
    check_fields(b, english)
    type_into(b, "U1", "230")
    type_into(b, "U2", "12")
    press(b, "design")
    assert b.find_elements(By.ID, "windings")
    check_words(b, english)


def test_a_sweep_of_the_power_on_a_logarithmic_axis_reads_at_11_px(browser, page_server):
    open_page(browser, page_server, True)
    browser.find_element(By.ID, "vary_sweep").click()
    browser.find_element(By.CSS_SELECTOR, "#sweep_name option[value=Pg]").click()
    type_into(browser, "sweep_values", "5,10,20,50,100,200,500,1000")
    browser.find_element(By.CSS_SELECTOR, "#plot_log option[value=x]").click()
    press(browser, "design")
    labels = [t.text for t in browser.find_elements(By.CSS_SELECTOR, "#chart svg text")]
    for tick in ("5", "10", "20", "50", "100", "200", "500", "1000"):
        assert tick in labels
    assert browser.execute_script(SMALLEST_CHART_TEXT) >= 11
    # The table's numbers are rounded for reading, with the units in the heads.
    cells = [td.text for td in browser.find_elements(By.CSS_SELECTOR, "#designs td")]
    assert cells and all(len(re.sub(r"[^0-9]", "", c).lstrip("0")) <= 5 for c in cells), cells
    assert "V·A" in browser.find_element(By.CSS_SELECTOR, '#designs th[data-name="Pg"]').text
    check_words(browser, True)
    shot(browser, "page-sweep-log.png")
