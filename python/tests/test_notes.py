"""The notes of a run as trafo.DesignNote warnings: the very lines trafo-batch writes on standard
error for the same run, in its order, pointing at the caller's line."""

import warnings

import pytest

import trafo

# What a run notes, trafo-batch's options for it and the same run in the module.
RUNS = [
    ("a front's points", ["-t", "shell,toroid", "-c", "mass", "--pareto", "kpd:5"],
     lambda p: trafo.pareto(p, "kpd", count=5, type="shell,toroid", jobs=2)),
    ("a catalogue's choice and its candidates",
     ["-t", "shell", "-c", "mass,volume", "--material", "M400-50A", "--voltages", "230:12",
      "--set", "Pg=50", "--set", "F=50", "--cores", "ei", "--candidates", "2"],
     lambda p: trafo.sweep(p.replace(Pg=50, F=50), criterion="mass,volume", material="M400-50A",
                           voltages=(230, 12), cores="ei", candidates=2, jobs=2)),
    ("designs that stop, and the summary", ["-t", "shell,toroid", "-c", "mass", "--sweep",
                                            "F=0:1000:3"],
     lambda p: trafo.sweep(p, type="shell,toroid", sweep={"F": "0:1000:3"}, jobs=3)),
    ("more stops than are listed", ["-t", "shell", "-c", "mass", "--sweep", "Fv=50:50:25"],
     lambda p: trafo.sweep(p, sweep={"Fv": "50:50:25"}, jobs=4)),
    ("one design's choice of a core", ["-t", "toroid", "-c", "volume", "--voltages", "230:24",
                                       "--cores", "toroid"],
     lambda p: trafo.design(p, "toroid", "volume", voltages=(230, 24), cores="toroid")),
    ("one design on a bound", ["-t", "shell", "-c", "mass", "--set", "Pg=50", "--set", "F=50"],
     lambda p: trafo.design(p.replace(Pg=50, F=50))),
]


@pytest.mark.parametrize("options, call", [r[1:] for r in RUNS], ids=[r[0] for r in RUNS])
def test_notes_are_trafo_batchs_standard_error(batch, data_file, options, call):
    _, expected = batch(*options, "-f", "csv", data_file, status=None, notes=True)
    assert expected, "the run notes something"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        call(trafo.read_data_file(data_file))
    assert [str(w.message) for w in caught] == expected
    assert all(w.category is trafo.DesignNote and w.filename == __file__ for w in caught)


def test_a_design_that_stops_is_raised_not_noted(batch, data_file):
    _, noted = batch("-t", "shell", "-c", "mass", "--set", "F=0", "-f", "csv", data_file,
                     status=200, notes=True)
    assert len(noted) == 1 and noted[0].endswith("shell, mass: division by zero; 0 among the "
                                                 "inputs: F")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with pytest.raises(trafo.DesignStop) as stop:
            trafo.design(trafo.read_data_file(data_file).replace(F=0))
    assert stop.value.code == 200 and caught == []


def test_notes_follow_the_warning_filters(data_file):
    problem = trafo.read_data_file(data_file)
    with warnings.catch_warnings():
        warnings.simplefilter("error", trafo.DesignNote)
        with pytest.raises(trafo.DesignNote, match="F=0: division by zero"):
            trafo.sweep(problem, sweep={"F": [0, 400]})
        warnings.simplefilter("ignore", trafo.DesignNote)
        assert trafo.sweep(problem, sweep={"F": [0, 400]})["stop"][0] == 200
