"""Several secondaries and rectifier loads: voltages= as the windings' text or as a list, the
further secondaries' columns and Design.secondaries, as trafo-batch gives them."""

import json
import re

import pytest

import trafo
from trafo import _core
from conftest import assert_same_table, read_csv, same_cell

pytestmark = pytest.mark.filterwarnings("ignore::trafo.DesignNote")

THREE_TEXT = "230:12@2,2x9@1,15dc@0.5/bridge"
THREE_LISTS = [
    [230, (12, 2), ("2x9", 1), (15, 0.5, "bridge")],
    (230.0, "12@2", ["2x9", 1.0], "15dc@0.5/bridge"),
]


@pytest.fixture(scope="module")
def mains():
    """The 50 Hz shell-type problem of the samples."""
    return trafo.Problem.example("mains-shell-50hz")


@pytest.mark.parametrize("voltages, settings", [
    ([230, ("2x9", 1)], {}),
    ("230:12@1/bridge", {"capacitor": 4700}),
])
def test_a_built_design_fits_and_gives_its_voltage(mains, voltages, settings):
    d = trafo.design(mains, search="built", voltages=voltages, **settings)
    assert d.fits is True and d.t_built <= d.t_max and d.U2_load >= d.U2
    (secondary,) = d.secondaries
    assert secondary["U_load"] == d.U2_load and secondary["load"] == d.load
    if d.load == "bridge":
        assert 1.4 <= d.form_factor <= 2.5 and d.capacitor == 4700
    else:
        assert d.form_factor is None and d.U2 == 9


def test_three_secondaries_are_trafo_batchs(batch, mains):
    d = trafo.design(mains, voltages=THREE_TEXT)
    options = ["-c", "mass", "--voltages", THREE_TEXT]
    header, rows = read_csv(batch("-t", "shell", *options, "-f", "csv", mains.file))
    fields = d.to_dict()
    assert header == list(fields) == list(_core.field_names(3))
    one = len(trafo.FIELDS)
    assert header[:one] == list(trafo.FIELDS) and header[one] == "U3" and "N4" in header
    for name, text in zip(header, rows[0]):
        assert same_cell(text, fields[name]), name
    json_rows = json.loads(batch("-t", "shell", *options, "-f", "json", mains.file))
    assert d.secondaries == json_rows[0]["secondaries"]
    assert [(s["U"], s["N"], s["load"]) for s in d.secondaries] == [
        (d.U2, d.N2, d.load), (d.U3, d.N3, d.load3), (d.U4, d.N4, d.load4)]
    assert {"U3", "N3", "wire4", "capacitor4"} <= set(d.windings)
    assert d.windings["U4"] == 15 and d.load4 == "bridge"
    # A sweep's columns are those of its secondaries too.
    assert_same_table(batch("-t", "shell,toroid", *options, "-f", "csv", mains.file),
                      trafo.sweep(mains, type=["shell", "toroid"], voltages=THREE_TEXT))


def test_the_list_designs_as_its_text(mains):
    by_text = trafo.design(mains, voltages=THREE_TEXT)
    for given in THREE_LISTS:
        d = trafo.design(mains, voltages=given)
        assert (d.to_dict(), d.secondaries) == (by_text.to_dict(), by_text.secondaries), given
    # The plain text is the pair.
    assert trafo.design(mains, voltages="230:12").to_dict() == trafo.design(
        mains, voltages=(230, 12)).to_dict()
    assert trafo.design(mains).secondaries is None


def test_a_sweep_of_u2_sweeps_the_first_secondary(batch, mains):
    columns = trafo.sweep(mains, voltages=[230, (None, 1, "bridge"), (5, 1)],
                          sweep={"U2": [12, 15]}, jobs=2)
    rows = [batch("-t", "shell", "-c", "mass", "-f", "csv", "--voltages", f"230:{U}@1/bridge,5@1",
                  mains.file).splitlines(keepends=True) for U in (12, 15)]
    assert_same_table(b"".join(rows[0] + rows[1][1:]), columns)
    U1 = trafo.sweep(mains, voltages=[None, (12, 1)], sweep={"U1": [115, 230]})
    assert list(U1["U1"]) == [115, 230] and list(U1["U2"]) == [12, 12]


def test_the_windings_power_replaces_the_problems(mains):
    with pytest.warns(trafo.DesignNote, match="Pg is the overall power of the windings, 18 V·A, "
                                              "in place of the data file's 50"):
        d = trafo.design(mains, voltages=[230, ("2x9", 1)])
    assert d.Pg == d.problem.Pg == 18 and mains.Pg == 50


@pytest.mark.parametrize("call, keywords, error, words", [
    ("design", dict(voltages=[230]), TypeError, "voltages must be a pair (U1, U2) of numbers"),
    ("design", dict(voltages=b"230:12"), TypeError, "voltages must be a pair (U1, U2)"),
    ("design", dict(voltages=[230, (12,)]), TypeError, "or a list [U1, (U, I), (U, I, load), "
                                                       "...]: voltages[1] is (12,)"),
    ("design", dict(voltages=[230, (12, 1), 5]), TypeError, ": voltages[2] is 5"),
    ("design", dict(voltages=[230, (12, 1, 0)]), TypeError, "voltages[1] load must be a str"),
    ("design", dict(voltages=[230, (12, "1")]), TypeError, "voltages[1] I must be a number"),
    ("design", dict(voltages="230:12@1/brige"), ValueError,
     "voltages: '12@1/brige' has no load 'brige' (ac, bridge or centre-tap)"),
    ("design", dict(voltages="230:12@1,5"), ValueError, "gives a secondary without its current"),
    ("design", dict(voltages="230:2x15@1/bridge"), ValueError,
     "'2x15@1/bridge' is a rectified winding"),
    ("design", dict(voltages=[230, ("2x9", 0)]), ValueError, "'0' is not above 0 (amperes)"),
    ("design", dict(voltages=[230, (12, 1), (None, 1)]), ValueError,
     "voltages[2]: U is None, and only the first secondary's voltage (U2) is swept"),
    ("design", dict(voltages=[230, "12@1,5@1"]), ValueError,
     "voltages[1]: '12@1,5@1' is one part of a secondary"),
    ("design", dict(voltages=[230, ("12", 1, "bridge/ac")]), ValueError,
     "voltages[1] load: 'bridge/ac' is one part"),
    ("design", dict(voltages=[230, (None, 1)]), ValueError, "voltages: U2 is None and not swept"),
    ("sweep", dict(voltages="230:12@1", sweep={"U2": [6]}), ValueError,
     "voltages: U2 is both given and swept"),
    ("sweep", dict(voltages=[230, (12, 1)], sweep={"U2": [6]}), ValueError,
     "voltages: U2 is both given and swept"),
    ("sweep", dict(voltages=[230, (12, 1)], sweep={"Pg": [6]}), ValueError,
     "a sweep of Pg: the overall power follows from the currents of the windings"),
])
def test_bad_windings_name_their_fault(mains, call, keywords, error, words):
    with pytest.raises(error, match=re.escape(words)):
        getattr(trafo, call)(mains, **keywords)
