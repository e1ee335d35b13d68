"""trafo-web on catalogue cores that the engine cannot rank (masses beyond the numbers): the
page tells the stop as it tells any design's, and says which table a catalogue's name reads
where a file of that name lies in the server's working folder."""

import html
import re

import pytest

from conftest import Server, form, post


def notes_of(page):
    shown = page.text[page.text.index('id="notes"'):]
    shown = shown[:shown.index("</ul>")]
    return [html.unescape(n) for n in re.findall(r"<li>(.*?)</li>", shown)]


@pytest.mark.parametrize("changes, why", [
    ({"gc_density": "1e36"}, "a density out of all measure"),
    ({"Kc": "1e38"}, "a stacking factor out of all measure"),
    ({"Kc": "1e38", "vary": "sweep", "sweep_name": "F", "sweep_values": "50,400",
      "candidates": "2"}, "a sweep with candidates"),
])
def test_cores_beyond_the_numbers_show_the_stop(server, changes, why):
    fields = dict({"cores": "ei", "U1": "230", "U2": "12"}, **changes)
    page = post(server, form(action="design", lang="en", **fields))
    assert page.status == 200, f"{why}: {page.text}"
    # The stop line that trafo-batch writes on standard error, and the stop's code in its row.
    assert any(n.startswith("data.txt, shell, mass") and
               n.endswith(": a result beyond the number range (about 1.7e38), or an exponential "
                          "of an argument of magnitude 88.03 or more") for n in notes_of(page)), why
    assert re.search(r"<td[^>]*>205</td>", page.text), why
    download = post(server, form(action="csv", **fields))
    assert download.status == 200, why
    assert ",205," in download.body.decode(), why


def test_the_page_says_which_table_a_catalogue_name_reads(folder, monkeypatch):
    (folder / "ei").write_text("name,kind,tongue,stack,window_width,window_height\n"
                               "MINE,shell,20,20,10,30\n")
    monkeypatch.chdir(folder)  # the server's working folder
    own = Server()
    try:
        page = post(own, form(action="design", lang="en", cores="ei", U1="230", U2="12"))
    finally:
        assert own.stop() == 0
    assert page.status == 200, page.text
    assert notes_of(page)[0] == ("ei: the shipped catalogue, not the file ei of the working "
                                 "folder (./ei names the file)")
    assert "MINE" not in page.text
