"""trafo-web over HTTP: the page, designs that equal trafo-batch's bytes, a sweep's chart, the
data file's round trip, and every refused request with its status and message."""

import html
import html.parser
import http.client
import re
import threading
import time
import xml.etree.ElementTree as ET

import pytest

from conftest import SAMPLE_DATA, SAMPLE_FIELDS, Server, form, multipart, post, request


class Inputs(html.parser.HTMLParser):
    """The values of a page's form fields, its labels, and every address it refers to."""

    def __init__(self, text):
        super().__init__()
        self.values, self.checked, self.labels, self.addresses = {}, set(), {}, []
        self._label = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("src", "href", "action"):
            if key in a:
                self.addresses.append(a[key])
        if tag == "input" and a.get("type") in ("checkbox", "radio"):
            if "checked" in a:
                self.checked.add((a["name"], a["value"]))
        elif tag == "input" and "name" in a:
            self.values[a["name"]] = a.get("value", "")
        if tag == "label" and "for" in a:
            self._label = a["for"]

    def handle_data(self, data):
        if self._label:
            self.labels[self._label] = self.labels.get(self._label, "") + data

    def handle_endtag(self, tag):
        if tag == "label":
            self._label = None


def test_the_page_opens_with_the_sample_and_safe_headers(server):
    answer = request(server, "GET", "/")
    assert answer.status == 200
    csp = answer.headers["content-security-policy"]
    # The page's own script only, from its own address; nothing inline, nothing evaluated.
    assert "default-src 'none'" in csp and "script-src 'self';" in csp
    assert "unsafe-inline" not in csp and "unsafe-eval" not in csp
    assert answer.headers["x-content-type-options"] == "nosniff"
    assert answer.headers["cache-control"] == "no-store"
    page = Inputs(answer.text)
    assert {k: page.values[k] for k in SAMPLE_FIELDS} == SAMPLE_FIELDS
    assert ("type", "shell") in page.checked and ("search", "legacy") in page.checked
    # The dialogue's wording, its Cyrillic symbol Ко kept.
    assert page.labels["Ko"] == "Коэффициент заполнения окна сердечника Ко"
    # Nothing from elsewhere: only the page's own addresses.
    assert all(a.startswith("/") for a in page.addresses), page.addresses
    english = request(server, "GET", "/?lang=en")
    assert '<html lang="en">' in english.text
    assert Inputs(english.text).labels["Ko"] == "Window fill factor Ko"
    style = request(server, "GET", "/style.css")
    assert style.status == 200 and style.headers["content-type"].startswith("text/css")
    script = request(server, "GET", "/page.js")
    assert script.status == 200 and script.headers["content-type"].startswith("text/javascript")


# Each download equals trafo-batch's output for the same inputs, byte for byte.
DOWNLOADS = [
    # (form changes, trafo-batch arguments, reason)
    ({}, ["-t", "shell", "-c", "mass"], "the README's design"),
    ({"type": ["shell", "toroid"], "criterion": ["mass", "volume"]},
     ["-t", "shell,toroid", "-c", "mass,volume"], "every type and criterion, in their order"),
    ({"search": "thorough", "U1": "230", "U2": "12", "require": "t_built<=45\nkpd>=0.8"},
     ["-t", "shell", "-c", "mass", "--search", "thorough", "--voltages", "230:12",
      "--require", "t_built<=45", "--require", "kpd>=0.8"], "windings and requirements"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:9"},
     ["-t", "shell", "-c", "mass", "--sweep", "F=50:2000:9"], "a sweep, designs that stop included"),
    ({"vary": "sweep", "sweep_name": "U2", "sweep_values": "6,12,24", "U1": "230", "U2": "12"},
     ["-t", "toroid", "-c", "mass", "--set", "U1=230", "--sweep", "U2=6,12,24"],
     "a swept voltage takes the place of the field's"),
    ({"vary": "front", "pareto": "kpd:5"}, ["-t", "shell", "-c", "mass", "--pareto", "kpd:5"],
     "a trade-off front"),
    ({"search": "built", "U1": "230", "U2": "12"},
     ["-t", "shell", "-c", "mass", "--search", "built", "--voltages", "230:12"], "the built search"),
    ({"search": "built", "U1": "230", "U2": "12", "thermal": "surface"},
     ["-t", "shell", "-c", "mass", "--search", "built", "--voltages", "230:12", "--thermal",
      "surface"], "a setting of the engine's table: the overheat law as built"),
    ({"search": "built", "type": "toroid", "U1": "230", "U2": "12", "hole_min": "12"},
     ["-t", "toroid", "-c", "mass", "--search", "built", "--voltages", "230:12", "--set",
      "hole_min=12"], "an allowance of the windings: the least hole of a ring"),
    ({"cores": "ei", "U1": "230", "U2": "12", "F": "50", "candidates": "2"},
     ["-t", "shell", "-c", "mass", "--cores", "ei", "--voltages", "230:12", "--set", "F=50",
      "--candidates", "2"], "a catalogue's candidates"),
    ({"search": "built", "U1": "230", "U2": "12", "vary": "front", "pareto": "kpd:3"},
     ["-t", "shell", "-c", "mass", "--search", "built", "--voltages", "230:12", "--pareto", "kpd:3"],
     "a front of designs as built, as the search chosen draws it"),
    ({"cores": "ei", "material": "M400-50A", "U1": "230", "U2": "12", "F": "50"},
     ["-t", "shell", "-c", "mass", "--cores", "ei", "--material", "M400-50A", "--voltages", "230:12",
      "--set", "F=50"], "a catalogue's cores of a material"),
]


@pytest.mark.parametrize("changes, args, reason", DOWNLOADS, ids=[d[2] for d in DOWNLOADS])
def test_downloads_are_trafo_batch_bytes(server, batch, changes, args, reason):
    changes = dict(changes)
    if "U2" in args[-1] and changes.get("vary") == "sweep":
        changes["type"] = "toroid"
    for action, extra in [("csv", ["-f", "csv"]), ("json", ["-f", "json"]),
                          ("report", []), ("report866", ["--encoding", "cp866"])]:
        answer = post(server, form(action=action, **changes))
        assert answer.status == 200, answer.text
        assert answer.headers["cache-control"] == "no-store"
        assert answer.body == batch(*args, *extra), f"{action}: {reason}"


def test_downloads_are_named_from_the_case(server):
    sweep = dict(vary="sweep", sweep_name="F", sweep_values="50,400")
    for name, action, expected in [
        ("ferrite-20khz.txt", "csv", "ferrite-20khz.csv"),
        ("ferrite-20khz.txt", "json", "ferrite-20khz.json"),
        ("ferrite-20khz.txt", "report", "ferrite-20khz.report.txt"),
        ("ferrite-20khz.txt", "svg", "ferrite-20khz.svg"),
        ("case", "csv", "case.csv"),  # a name without an extension keeps its whole
        ("v1.2.dat", "csv", "v1.2.csv"),  # only the last extension goes
    ]:
        answer = post(server, form(action=action, name=name, **sweep))
        assert answer.status == 200, answer.text
        assert answer.headers["content-disposition"] == f'attachment; filename="{expected}"', name


# The page tells the notes that trafo-batch writes on its standard error, in the same order.
NOTED = [
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:9"},
     ["-t", "shell", "-c", "mass", "--sweep", "F=50:2000:9"], "stopped designs and the summary"),
    ({"vary": "front", "pareto": "kpd:5"}, ["-t", "shell", "-c", "mass", "--pareto", "kpd:5"],
     "the points of a front"),
    ({"cores": "ei", "material": "M400-50A", "U1": "230", "U2": "12", "F": "50"},
     ["-t", "shell", "-c", "mass", "--cores", "ei", "--material", "M400-50A", "--voltages", "230:12",
      "--set", "F=50"], "a catalogue's choice"),
    ({"cores": "ei", "material": "M400-50A", "U1": "230", "U2": "12", "F": "50", "Pg": "12",
      "require": "regulation<=0.2"},
     ["-t", "shell", "-c", "mass", "--cores", "ei", "--material", "M400-50A", "--voltages", "230:12",
      "--set", "F=50", "--set", "Pg=12", "--require", "regulation<=0.2"],
     "a catalogue's choice under a requirement, beside the free design under it"),
    ({"cores": "toroid", "type": "toroid", "material": "M400-50A", "U1": "230", "U2": "12",
      "F": "50"},
     ["-t", "toroid", "-c", "mass", "--cores", "toroid", "--material", "M400-50A", "--voltages",
      "230:12", "--set", "F=50"], "a ring whose windings leave less than the least hole"),
]


@pytest.mark.parametrize("changes, args, reason", NOTED, ids=[n[2] for n in NOTED])
def test_the_page_tells_the_notes_of_trafo_batch(server, batch, changes, args, reason):
    page = post(server, form(action="design", lang="en", **changes))
    assert page.status == 200, page.text
    batch(*args, "-f", "csv")
    told = [line.removeprefix("trafo-batch: ") for line in batch.stderr.decode().splitlines()]
    assert told, reason
    shown = page.text[page.text.index('id="notes"'):]
    shown = shown[:shown.index("</ul>")]
    notes = [html.unescape(n) for n in re.findall(r"<li>(.*?)</li>", shown)]
    assert notes == told, reason
    # The Russian page tells the same notes in its words.
    russian = post(server, form(action="design", **changes)).text
    shown = russian[russian.index('id="notes"'):]
    shown = shown[:shown.index("</ul>")]
    notes = [html.unescape(n) for n in re.findall(r"<li>(.*?)</li>", shown)]
    assert len(notes) == len(told) and all(CYRILLIC.search(n) for n in notes), notes


def test_a_sweep_shows_its_chart_and_its_table(server, batch):
    changes = dict(vary="sweep", sweep_name="t_max", sweep_values="30:90:7",
                   criterion=["mass", "volume"])
    page = post(server, form(action="design", **changes))
    assert page.status == 200
    start, end = page.text.index("<svg"), page.text.index("</svg>") + len("</svg>")
    svg = ET.fromstring(page.text[start:end])  # a real XML parser: the inline chart is whole
    assert svg.tag == "{http://www.w3.org/2000/svg}svg"
    table = page.text[page.text.index('id="designs"'):]
    table = table[:table.index("</table>")]
    assert table.count("<tr") == 1 + 14  # the heading and both criteria's 7 designs
    download = post(server, form(action="svg", **changes))
    batch("-t", "shell", "-c", "mass,volume", "-f", "csv", "--sweep", "t_max=30:90:7",
          "--plot", "chart.svg")
    assert download.body == (batch.folder / "chart.svg").read_bytes()
    assert download.headers["content-type"] == "image/svg+xml"
    # The English page shows the chart as trafo-batch draws it; the Russian one in its own words,
    # its marks where the English one has them.
    english = post(server, form(action="design", lang="en", **changes)).text
    chart = english[english.index("<svg"):english.index("</svg>") + len("</svg>")]
    assert chart.encode() == download.body[download.body.index(b"<svg"):].rstrip(b"\n")
    russian = page.text[start:end]
    assert "КПД в зависимости от t_max" in russian and "КПД" in russian, russian[:400]
    assert re.findall(r"<circle[^>]*>", russian) == re.findall(r"<circle[^>]*>", chart)


# The chart's quantities and logarithmic axes of the page draw trafo-batch's chart.
CHARTS = [
    ({"vary": "sweep", "sweep_name": "Pg", "sweep_values": "5,10,20,50,100,200,500,1000",
      "plot_log": "x"},
     ["--sweep", "Pg=5,10,20,50,100,200,500,1000", "--plot-log", "x"], "a log axis across"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:9", "plot_y": "pc, t",
      "plot_log": "xy"},
     ["--sweep", "F=50:2000:9", "--plot-y", "pc,t", "--plot-log=xy"], "two quantities, both axes"),
    ({"cores": "ei", "U1": "230", "U2": "12", "F": "50", "candidates": "2", "plot_y": "t_built"},
     ["--cores", "ei", "--voltages", "230:12", "--set", "F=50", "--candidates", "2", "--plot-y",
      "t_built"], "a catalogue's cores, their overheat as built"),
]


@pytest.mark.parametrize("changes, args, reason", CHARTS, ids=[c[2] for c in CHARTS])
def test_the_chart_options_draw_trafo_batch_chart(server, batch, changes, args, reason):
    download = post(server, form(action="svg", **changes))
    assert download.status == 200, download.text
    batch("-t", "shell", "-c", "mass", "-f", "csv", *args, "--plot", "chart.svg")
    assert download.body == (batch.folder / "chart.svg").read_bytes(), reason


def test_the_page_shows_the_design_as_the_report_gives_it(server, batch):
    page = post(server, form(action="design", U1="230", U2="12"))
    report = batch("-t", "shell", "-c", "mass", "--voltages", "230:12").decode()
    # Every value line of the report is a row of the page: its digits in the title, the value
    # rounded to five significant digits for reading (from the exact value, so it may differ from
    # the report's seven decimals in their last place).
    for line in report.splitlines():
        if "=" in line and not line.startswith(" "):
            label, rest = line.split("=", 1)
            value = rest.split("[")[0].strip()
            match = re.search(f'<td class="value" title="{re.escape(value)}">([^<]*)</td>', page.text)
            assert match, line
            shown = match.group(1)
            assert len(shown.replace(".", "").replace("-", "").lstrip("0")) <= 5, line
            assert abs(float(shown) - float(value)) <= max(5e-8, abs(float(value)) * 5e-5), line
    assert '<td class="value" title="1.4995728">1.4996</td>' in page.text  # b
    assert '<td class="unit">см²</td>' in page.text and "см2" not in page.text
    assert "Намоточные данные" in page.text
    assert 'data-name="window_build"' in page.text  # the build of the windings in their window


@pytest.mark.parametrize("changes, warning", [
    ({"F": "5000"}, "Warning: the working frequency lies outside Fn to Fv:"),
    ({"b_hi": "0.3"}, "Warning: the design lies on a bound of the search box:"),
    ({"b_lo": "1.5", "j_lo": "6", "t_max": "20"}, "Warning: the allowed overheat is exceeded:"),
    ({"U1": "230", "U2": "12", "Ko": "0.6"},
     "Warning: the windings of wire do not go into the window."),
], ids=["frequency", "bound", "overheat", "fit"])
def test_the_english_page_says_the_reports_words_in_english(server, changes, warning):
    page = post(server, form(action="design", lang="en", **changes))
    assert page.status == 200, page.text
    results = html.unescape(page.text[page.text.index('id="results"'):])
    assert warning in results, results
    # The report's headings, labels, units and warnings: nothing of the Russian report is left.
    assert not CYRILLIC.search(results), CYRILLIC.search(results)


def test_a_stopped_design_is_explained(server):
    page = post(server, form(action="design", y_lo="0", y_hi="0"))
    assert page.status == 200
    assert "Расчёт остановлен: ошибка 200" in page.text and "y_lo" in page.text


def test_a_data_file_goes_down_and_up_unchanged(server, batch):
    download = post(server, form(action="data"))
    assert download.body == SAMPLE_DATA  # code page 866 digits, CR LF, as trafo saves it
    changed = SAMPLE_DATA.replace(b" 1.0000000000E+02", b" 5.0000000000E+01", 1)
    loaded = post(server, form(action="load"), files=[("datafile", "C:\\work\\small.dat", changed)])
    assert loaded.status == 200
    page = Inputs(loaded.text)
    assert page.values["Pg"] == "50" and page.values["name"] == "small.dat"
    fields = dict(form(), **{k: page.values[k] for k in SAMPLE_FIELDS}, name="small.dat")
    csv = post(server, dict(fields, action="csv"))
    assert csv.body == batch("-t", "shell", "-c", "mass", "-f", "csv", data=changed, name="small.dat")
    again = post(server, dict(fields, action="data"))
    assert again.body == changed


BAD_FORMS = [
    # (form changes, message on the English page, reason)
    ({"Ko": "abc"}, "Window fill factor Ko: &#39;abc&#39; is not a number", "the number reader refuses it"),
    ({"F": ""}, "Working frequency F: no value", "an empty parameter"),
    ({"Pg": "1e99"}, "Pg: &#39;1e99&#39; is not a number", "beyond the range of the numbers"),
    ({"y_lo": "?"}, "Relative size y, lower bound: &#39;?&#39;", "a bound is named with its side"),
    ({"type": "star"}, "Type: unknown value &#39;star&#39;", "an unknown type"),
    ({"type": None}, "no transformer type", "no type ticked"),
    ({"criterion": None}, "no criterion", "no criterion ticked"),
    ({"search": "quick"}, "Search: unknown search &#39;quick&#39;", "an unknown search"),
    ({"vary": "sweep", "sweep_name": "Q", "sweep_values": "1,2"}, "Sweep: unknown name", "an unknown name"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "1:2"}, "is not FROM:TO:COUNT", "a malformed range"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:20000"},
     "more than 10000 designs in one request", "too many designs"),
    ({"vary": "front", "pareto": "kpd:1001"}, "Trade-off front: &#39;1001&#39;", "more points than a front takes"),
    ({"U1": "230"}, "U2", "one voltage without the other"),
    ({"require": "kpd>=0.9"}, "the legacy search takes none", "the legacy search takes no requirements"),
    ({"search": "thorough", "require": "weight<=1"}, "Requirements: unknown quantity &#39;weight&#39;",
     "an unknown requirement"),
    ({"vary": "front", "pareto": "colour"}, "colour", "an unknown front quantity"),
    ({"action": "svg"}, "a chart needs a sweep, a front or a catalogue", "nothing to chart"),
    ({"action": "launch"}, "action: unknown value", "an unknown button"),
    ({"cores": "/etc/passwd", "U1": "230", "U2": "12"}, "Catalogue cores: unknown catalogue", "no file of the disk"),
    ({"cores": "ei"}, "need the voltages U1 and U2", "a catalogue needs the voltages"),
    ({"cores": "ei", "U1": "230", "U2": "12", "search": "built"},
     "a catalogue&#39;s cores are each designed as built and take no search",
     "catalogue cores with a search, refused as trafo-batch refuses them"),
    ({"material": "unobtainium"}, "Core material: unknown material", "an unknown material"),
    ({"thermal": "radiant"}, "Overheat law as built: unknown law &#39;radiant&#39;", "an unknown overheat law"),
    ({"candidates": "0"}, "Catalogue candidates: &#39;0&#39; is not a count from 1 to 1000", "no candidates"),
    ({"former_wall": "-1", "U1": "230", "U2": "12"}, "Former wall", "a build allowance out of its range"),
    ({"search": "built"}, "needs the voltages U1 and U2", "the built search winds"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:5", "plot_y": "colour"},
     "Chart quantities: &#39;colour&#39; is not a numeric field", "an unknown chart quantity"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "50:2000:5", "plot_log": "z"},
     "Logarithmic axes: unknown value", "an unknown log axis"),
]

# The same refusals on the Russian page, in its words.
RUSSIAN_FORMS = [
    ({"Ko": "abc"}, "Коэффициент заполнения окна сердечника Ко: «abc» — не число"),
    ({"F": ""}, "Рабочая частота F: значение не задано"),
    ({"type": None}, "не выбран тип трансформатора"),
    ({"vary": "sweep", "sweep_name": "F", "sweep_values": "1:2"}, "Перебор F: «1:2» — не ОТ:ДО:ЧИСЛО"),
    ({"thermal": "radiant"}, "неизвестный закон «radiant» (есть: model, surface)"),
    ({"candidates": "0"}, "Кандидаты из каталога: «0» — не число от 1 до 1000"),
    ({"search": "thorough", "require": "weight<=1"}, "Требования: неизвестная величина «weight»"),
    ({"cores": "ei", "U1": "230", "U2": "12", "search": "built"},
     "сердечники из каталога рассчитываются с обмотками из провода сами"),
    ({"U1": "230"}, "U1 без U2"),
]

CYRILLIC = re.compile("[а-яёА-ЯЁ]")


@pytest.mark.parametrize("changes, message, reason", BAD_FORMS, ids=[b[2] for b in BAD_FORMS])
def test_a_bad_form_is_said_on_the_page(server, changes, message, reason):
    answer = post(server, form(**dict({"action": "design", "lang": "en"}, **changes)))
    assert answer.status == 400, reason
    said = answer.text[answer.text.find('id="error"'):][:300]
    assert message in answer.text, said
    # The page speaks of its fields; it has no command-line options to name.
    assert " --" not in said and "'--" not in said, said
    assert not CYRILLIC.search(said[:said.find("</div>")]), said
    # The page comes back with the values as given, to be mended.
    if "Ko" in changes:
        assert Inputs(answer.text).values["Ko"] == changes["Ko"]


@pytest.mark.parametrize("changes, message", RUSSIAN_FORMS, ids=[m for _, m in RUSSIAN_FORMS])
def test_the_russian_page_says_a_bad_form_in_russian(server, changes, message):
    answer = post(server, form(**dict({"action": "design"}, **changes)))
    assert answer.status == 400
    said = html.unescape(answer.text[answer.text.find('id="error"'):][:400])
    assert message in said, said
    assert " --" not in said, said


def test_refused_requests(server):
    address = f"{server.host}:{server.port}"
    cases = [
        # (answer, status, message, reason)
        (request(server, "GET", "/", headers={"Host": f"attacker.example:{server.port}"}), 403,
         "attacker.example", "a name that resolves here by DNS rebinding"),
        (request(server, "GET", "/", headers={"Host": "127.0.0.1:1"}), 403, "127.0.0.1:1", "another port"),
        (post(server, form(action="design"), headers={"Origin": "http://attacker.example"}), 403,
         "another site", "a form elsewhere posting here"),
        (post(server, form(action="design"), headers={"Origin": "null"}), 403, "another site",
         "an opaque origin"),
        (post(server, form(action="design", require="x" * (1 << 20))), 413, "larger than", "a body over 1 MiB"),
        (post(server, form(action="load"), files=[("datafile", "big.dat", b" " * (1 << 20) + b"1")]), 413,
         "larger than", "an upload over a data file's limit"),
        (post(server, form(action="load"), files=[("datafile", "bad.dat", b"0.3\r\nabc\r\n")]), 400,
         "bad.dat", "a data file that is none"),
        (post(server, form(action="load")), 400, "не выбран файл данных", "Load without a file"),
        (post(server, form(action="load", lang="en")), 400, "no data file chosen",
         "Load without a file, on the English page"),
        (post(server, form(action="load", lang="en"), files=[("datafile", "bad.dat", b"0.3\r\nabc\r\n")]),
         400, "bad.dat: ", "a data file that is none, said in English"),
        (request(server, "GET", "/../CMakeLists.txt"), 404, "no such page", "no file of the disk"),
        (request(server, "GET", "/etc/passwd"), 404, "no such page", "no file of the disk"),
    ]
    for answer, status, message, reason in cases:
        assert answer.status == status, reason
        assert message in answer.text, reason
        assert answer.headers["x-content-type-options"] == "nosniff", reason
    assert request(server, "GET", "/", headers={"Host": address}).status == 200


def test_the_server_ends_on_sigterm_with_a_long_request_under_way():
    own = Server()
    answers = []
    long_run = form(action="csv", search="thorough", vary="sweep", sweep_name="F",
                    sweep_values="50:2000:10000")
    thread = threading.Thread(target=lambda: answers.append(post(own, long_run)))
    thread.start()
    # Once it answers a second request, the first has been taken on.
    while request(own, "GET", "/").status != 200:
        time.sleep(0.05)
    time.sleep(0.5)
    assert own.stop() == 0
    thread.join(timeout=60)
    assert not answers or answers[0].status == 503


def test_a_client_that_goes_away_frees_its_place():
    own = Server()
    try:
        long_run = form(action="csv", search="thorough", vary="sweep", sweep_name="F",
                        sweep_values="50:2000:10000")
        content_type, body = multipart(long_run)
        gone = []
        for _ in range(4):  # every place among the requests that design at once
            c = http.client.HTTPConnection(own.host, own.port, timeout=60)
            c.request("POST", "/", body=body, headers={"Host": f"{own.host}:{own.port}",
                                                        "Content-Type": content_type})
            gone.append(c)
        time.sleep(0.5)  # the four are taken on
        for c in gone:
            c.close()
        # Their designs end with their clients, so a fifth request designs at once; had they gone
        # on, it would wait for a place and be refused with 503.
        answer = post(own, form(action="csv"))
        assert answer.status == 200
    finally:
        assert own.stop() == 0
