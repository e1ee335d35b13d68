"""trafo-web's table of secondaries: a row a winding (its voltage, current and load), designed as
trafo-batch designs the same list of windings, the figures of every winding on the page in its
language, and a row the engine refuses said as the page says a bad field."""

import csv
import html
import io
import re
from pathlib import Path

import pytest

from conftest import form, post, request

SAMPLE = Path(__file__).resolve().parents[2] / "samples" / "mains-shell-50hz.txt"

# The 50 Hz problem of the sample data file as the form holds it, designed as built from 230 V.
MAINS = dict(Pg="50", B1="1.5", Fv="400", GMK="1.5", P1="4", F="50", b_hi="1.6",
             name="mains-shell-50hz.txt", search="built", U1="230")

CYRILLIC = re.compile("[а-яёА-ЯЁ]")

# Three secondaries, one of them rectified; the legacy search designs them at once.
THREE = {"search": "legacy", "U2": "12", "I2": "1", "U3": "5", "I3": "0.5",
         "load3": "centre-tap", "U4": "15", "I4": "0.2", "load4": "ac"}

DESIGNS = [
    # (rows of the form, trafo-batch's arguments, reason); the built search's designs fit
    ({"U2": "9", "I2": "1", "load2": "2x"}, ["--search", "built", "--voltages", "230:2x9@1"],
     "a centre-tapped 2 x 9 V winding"),
    ({"U2": "12", "I2": "1", "load2": "bridge", "capacitor": "4700"},
     ["--search", "built", "--voltages", "230:12@1/bridge", "--capacitor", "4700"],
     "a bridge into 4700 uF"),
    (THREE, ["--voltages", "230:12@1,5@0.5/centre-tap,15@0.2"], "three secondaries"),
    ({"U2": "12", "I2": "1", "U4": "15", "I4": "0.2"},
     ["--search", "built", "--voltages", "230:12@1,15@0.2"],
     "an empty row between two is left out"),
]


@pytest.mark.parametrize("rows, args, reason", DESIGNS, ids=[d[2] for d in DESIGNS])
def test_the_rows_design_as_trafo_batch_designs_their_windings(server, batch, rows, args, reason):
    answer = post(server, form(action="csv", **dict(MAINS, **rows)))
    assert answer.status == 200, answer.text
    assert answer.body == batch("-t", "shell", "-c", "mass", *args, "-f", "csv",
                                data=SAMPLE.read_bytes(), name=SAMPLE.name), reason
    if "built" in args:
        design = next(csv.DictReader(io.StringIO(answer.text)))
        assert design["fits"] == "true", reason
        assert float(design["t_built"]) <= float(design["t_max"]), reason


def results(page):
    return html.unescape(page.text[page.text.index('id="results"'):])


def test_every_winding_shows_its_figures_in_the_pages_language(server):
    rows = THREE
    russian = post(server, form(action="design", **dict(MAINS, **rows)))
    assert russian.status == 200, russian.text
    shown = results(russian)
    for name in ("U2", "U3", "N3", "I_peak3", "conduction_angle3", "U3_rms", "U4", "N4",
                 "regulation_worst"):
        assert f'data-name="{name}"' in shown, name
    assert "Обмотка 3" in shown and "Обмотка 4" in shown
    assert re.search(r'data-name="conduction_angle3">.*?<td class="unit">°</td>', shown)
    # The English page: every line of the winding report said in English, the units too.
    english = results(post(server, form(action="design", lang="en", **dict(MAINS, **rows))))
    assert not CYRILLIC.search(english), english[CYRILLIC.search(english).start() - 200:][:400]
    assert "Winding 3" in english and "µF" in english
    # A sweep's table gives the further windings' turns and wire.
    swept = post(server, form(action="design", vary="sweep", sweep_name="t_max",
                              sweep_values="40,50", **dict(MAINS, **rows)))
    table = swept.text[swept.text.index('id="designs"'):]
    for name in ("N2", "N3", "wire3", "N4", "wire4", "regulation_worst"):
        assert f'data-name="{name}"' in table, name


def test_the_table_of_secondaries_is_a_plain_form(server):
    page = request(server, "GET", "/").text
    for k in range(2, 6):
        for name in (f"U{k}", f"I{k}"):
            assert re.search(f'<input[^>]*name="{name}"', page), name
        assert f'<select name="load{k}"' in page
    # The rows come back as given, to be mended.
    again = post(server, form(action="design", **dict(MAINS, U2="12", load2="bridge"))).text
    select = again[again.index('<select name="load2"'):]
    assert '<option value="bridge" selected>' in select[:select.index("</select>")]


BAD_ROWS = [
    # (rows, the English page's message, the Russian page's, reason)
    ({"U2": "12", "load2": "bridge"}, "Secondary windings: '12/bridge' needs its current: U@I",
     "Вторичные обмотки: «12/bridge» — не задан ток: U@I", "a rectifier without its current"),
    ({"U2": "12", "I2": "1", "U3": "5"}, "gives a secondary without its current",
     "у обмотки не задан ток", "one of several windings without its current"),
    ({"U2": "12", "I2": "-1"}, "'-1' is not above 0 (amperes)", "«-1» — не больше 0 (ток)",
     "a negative current"),
    ({"U2": "12", "I2": "abc"}, "Secondary current I2: 'abc' is not a number",
     "Ток вторичной обмотки I2: «abc» — не число", "a current that is no number"),
    ({"U3": "5", "I3": "1"}, "Winding 3 voltage U3: the windings' first row, U2, is empty",
     "первая строка обмоток, U2, не заполнена", "a row without the first"),
    ({"U2": "12", "I3": "1"}, "Winding 3 current I3: a current without the winding's voltage",
     "ток без напряжения обмотки", "a current without its voltage"),
    ({"U2": "12", "load2": "star"}, "Secondary load: unknown value 'star'",
     "неизвестное значение «star»", "an unknown load"),
    ({"U2": "12", "I2": "1", "U1": ""}, "Primary voltage U1: no value", "значение не задано",
     "the windings without U1"),
]


@pytest.mark.parametrize("rows, english, russian, reason", BAD_ROWS, ids=[b[3] for b in BAD_ROWS])
def test_a_bad_row_is_said_on_the_page(server, rows, english, russian, reason):
    for lang, message in (("en", english), ("ru", russian)):
        answer = post(server, form(action="design", lang=lang, **dict(MAINS, **rows)))
        assert answer.status == 400, reason
        said = html.unescape(answer.text[answer.text.index('id="error"'):])
        said = said[:said.index("</div>")]
        assert message in said, said
        if lang == "en":
            assert not CYRILLIC.search(said), said
