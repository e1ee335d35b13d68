"""The windings: trafo.design(voltages=...) and trafo.sweep with voltages give trafo-batch's
--voltages figures, bit for bit."""

import pytest

import trafo
from conftest import assert_same_table, read_csv, same_cell


@pytest.mark.parametrize("type_", ["shell", "toroid"])
def test_design_with_voltages_is_trafo_batchs(batch, data_file, type_):
    problem = trafo.read_data_file(data_file)
    d = trafo.design(problem, type=type_, voltages=(230, 12))
    options = ["-t", type_, "-c", "mass", "--voltages", "230:12"]
    header, rows = read_csv(batch(*options, "-f", "csv", data_file))
    fields = d.to_dict()
    assert header == list(fields)
    for name, text in zip(header, rows[0]):
        assert same_cell(text, fields[name]), name
    assert d.report() == batch(*options, data_file).decode("utf-8")
    assert "Намоточные данные" in d.report()
    # trafo's report file has no windings.
    assert d.report(encoding="cp866") == batch("-t", type_, "-c", "mass", "--encoding", "cp866",
                                               data_file)
    w = d.windings
    assert list(w) == (header[header.index("U1"):header.index("fits") + 1] +
                       header[header.index("d1_overall"):header.index("pk_share")] +
                       header[header.index("U2_open"):])
    assert (w["U1"], w["U2"]) == (230, 12)
    assert isinstance(w["N1"], int) and isinstance(w["wire1"], str)
    # The sample's shell-type heats to 50.5 degC as wound, just above its 50; its toroid far above.
    assert w["t_built"] < 51 if type_ == "shell" else w["t_built"] > 100
    assert w["t_built_met"] is False and w["fits"] is True
    assert (w["hole_left"] is None) is (type_ == "shell")


def test_the_sample_shell_type_winds_as_the_readme_says(data_file):
    w = trafo.design(trafo.read_data_file(data_file), voltages=(230, 12)).windings
    assert (w["N1"], w["N2"], w["wire1"], w["wire2"]) == (326, 18, "0.63", "2.5")
    assert f"{w['regulation']:.4f}" == "0.0123"
    # The README's bench figures: the primary's current, the off-load voltage, the efficiency.
    assert f"{w['I1']:.3f} {w['U2_open']:.2f} {w['kpd_built']:.3f}" == "0.533 12.69 0.852"
    assert w["I_mu"] is None and f"{w['I_fe']:.3f}" == "0.072"


def test_a_design_without_voltages_has_no_windings(data_file):
    d = trafo.design(trafo.read_data_file(data_file))
    assert d.windings is None and d.U1 is None and d.fits is None


def test_sweep_of_a_voltage_is_trafo_batchs(batch, data_file):
    problem = trafo.read_data_file(data_file)
    columns = trafo.sweep(problem, type="shell,toroid", criterion="mass,volume",
                          voltages=(230, None), sweep={"U2": [6, 12, 24]}, jobs=3)
    assert_same_table(batch("-t", "shell,toroid", "-c", "mass,volume", "-f", "csv", "--set",
                            "U1=230", "--sweep", "U2=6,12,24", data_file), columns)
    assert columns["fits"].dtype == bool
    both = trafo.sweep(problem, voltages=(None, None), sweep={"U1": "115:230:2", "U2": [12]})
    assert_same_table(batch("-t", "shell", "-c", "mass", "-f", "csv", "--sweep", "U1=115:230:2",
                            "--sweep", "U2=12", data_file), both)


def test_windings_that_stop_are_the_designs_stop(batch, data_file, folder):
    problem = trafo.read_data_file(data_file).replace(j_lo=300, j_hi=300)
    with pytest.raises(trafo.DesignStop) as stop:
        trafo.design(problem, voltages=(230, 12))
    assert stop.value.code == 207
    path = folder / "fast.txt"
    problem.write_data_file(path)
    assert batch("-t", "shell", "-c", "mass", "--voltages", "230:12", "--encoding", "cp866", path,
                 status=207) == stop.value.stop_line.encode() + b"\r\n"
    # In a sweep the stopped design is a row with its stop, its voltages and gaps.
    columns = trafo.sweep([trafo.read_data_file(data_file), problem], voltages=(230, 12))
    assert list(columns["stop"][1:]) == [207] and columns["U1"][1] == 230
    assert list(columns["fits"]) == [True, None]


def test_build_settings_and_thermal_law_are_trafo_batchs(batch, data_file):
    problem = trafo.read_data_file(data_file)
    d = trafo.design(problem, voltages=(230, 12), thermal="surface", outer_wrap=1.3, wire_grade=2)
    header, rows = read_csv(batch("-t", "shell", "-c", "mass", "-f", "csv", "--voltages", "230:12",
                                  "--thermal", "surface", "--set", "outer_wrap=1.3", "--set",
                                  "wire_grade=2", data_file))
    for name, text in zip(header, rows[0]):
        assert same_cell(text, d.to_dict()[name]), name
    columns = trafo.sweep(problem, voltages=(230, None), sweep={"U2": [6, 12]}, hole_share=0.5,
                          type="toroid")
    assert_same_table(batch("-t", "toroid", "-c", "mass", "-f", "csv", "--set", "U1=230",
                            "--sweep", "U2=6,12", "--set", "hole_share=0.5", data_file), columns)
    # The least hole in mm, beyond the sample ring's share: its windings no longer fit.
    rings = trafo.sweep(problem, voltages=(230, None), sweep={"U2": [6, 12]}, hole_min=30,
                        type="toroid")
    assert not any(rings["fits"])
    assert_same_table(batch("-t", "toroid", "-c", "mass", "-f", "csv", "--set", "U1=230",
                            "--sweep", "U2=6,12", "--set", "hole_min=30", data_file), rings)
    with pytest.raises(TypeError, match="former_wal"):
        trafo.design(problem, voltages=(230, 12), former_wal=1)
    with pytest.raises(ValueError, match="wire_grade is 1 or 2"):
        trafo.design(problem, voltages=(230, 12), wire_grade=3)
    with pytest.raises(ValueError, match="unknown law"):
        trafo.design(problem, voltages=(230, 12), thermal="radiation")


def test_a_setting_of_the_engines_table_is_a_keyword_of_every_call():
    # A setting the engine adds reaches design, sweep and pareto by their keywords, as its text.
    from trafo import _core, _errors
    names = [name for name, _, _ in _core.TEXT_SETTINGS]
    assert {"thermal", "candidates"} <= set(names)
    for name in names:
        allowances, texts = _errors.winding_settings("model", {name: 2, "outer_wrap": 1.3})
        assert allowances == [("outer_wrap", 1.3)] and texts[-1] == (name, "2"), name
    with pytest.raises(TypeError, match="the run's: .*candidates"):
        _errors.winding_settings("model", {"altitude": 40})
    with pytest.raises(TypeError, match="must be a str or a number"):
        _errors.winding_settings("model", {"candidates": [2]})


def test_search_built_is_trafo_batchs_and_needs_voltages(batch, data_file):
    problem = trafo.read_data_file(data_file)
    d = trafo.design(problem, type="toroid", search="built", voltages=(230, 12))
    header, rows = read_csv(batch("-t", "toroid", "-c", "mass", "-f", "csv", "--search", "built",
                                  "--voltages", "230:12", data_file))
    for name, text in zip(header, rows[0]):
        assert same_cell(text, d.to_dict()[name]), name
    assert d.fits is True and d.t_built <= 50
    with pytest.raises(ValueError, match="needs voltages"):
        trafo.design(problem, search="built")
