"""trafo.cores, trafo.materials, material= and cores=: the tables trafo-batch reads, a material's
figures as trafo-batch's --material sets them, the designs on catalogue cores and their
candidates."""

import math
import pickle
import warnings

import pytest

import trafo
from conftest import assert_same_table, read_csv, same_cell


def test_shipped_tables_hold_their_series():
    ei = trafo.cores("ei")
    assert len(ei) == 75
    ei60 = next(c for c in ei if c["name"] == "EI60x30")
    # The waste-less rule: EI 60 has a tongue of 20 mm, a window of 10 x 30 mm.
    assert (ei60["kind"], ei60["tongue"], ei60["stack"]) == ("shell", 20, 30)
    assert (ei60["window_width"], ei60["window_height"]) == (10, 30)
    rings = trafo.cores("toroid")
    outers = [ring["outer"] for ring in rings]
    assert (min(outers), max(outers)) == (20, 280)
    m400 = next(m for m in trafo.materials() if m["name"] == "M400-50A")
    assert (m400["P1"], m400["B1"], m400["F1"], m400["b_max"]) == (4.0, 1.5, 50, 1.5)


def test_a_users_tables_and_their_faults(tmp_path):
    mine = tmp_path / "mine.csv"
    mine.write_text("name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n"
                    "M400-50A,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6\n")
    first = trafo.materials(str(mine))[0]
    assert (first["name"], first["P1"]) == ("M400-50A", 3.1)
    bad = tmp_path / "bad.csv"
    bad.write_text("name,kind,outer,inner,height\nT,toroid,40,50,10\n")
    with pytest.raises(ValueError, match="bad.csv:2: the inner diameter is not below the outer"):
        trafo.cores(str(bad))
    with pytest.raises(ValueError, match="is neither a core catalogue"):
        trafo.cores("nosuch")
    with pytest.raises(ValueError, match="unknown material 'M999-50A'"):
        trafo.design(trafo.Problem.example(), material="M999-50A")


def test_material_gives_trafo_batchs_design(batch, data_file):
    d = trafo.design(trafo.read_data_file(data_file), material="NO20")
    header, rows = read_csv(batch("-t", "shell", "-c", "mass", "--material", "NO20", "-f", "csv",
                                  data_file))
    for name, cell in zip(header, rows[0]):
        if name in ("file",):
            continue
        assert same_cell(cell, getattr(d, name)), name
    assert d.b_hi == 1.4  # the data file's 1.5, capped at NO20's highest induction


def test_cores_give_trafo_batchs_core(batch, data_file):
    problem = trafo.read_data_file(data_file).replace(Pg=50, F=50)
    d = trafo.design(problem, material="M400-50A", voltages=(230, 12), cores="ei")
    header, rows = read_csv(batch("-t", "shell", "-c", "mass", "--material", "M400-50A",
                                  "--voltages", "230:12", "--set", "Pg=50", "--set", "F=50",
                                  "--cores", "ei", "-f", "csv", data_file))
    for name, cell in zip(header, rows[0]):
        if name in ("file",):
            continue
        assert same_cell(cell, getattr(d, name)), name
    assert d.core_holds and d.search == "cores"
    with pytest.raises(ValueError, match="cores: needs voltages="):
        trafo.design(problem, cores="ei")


# trafo-batch's options and the same run of trafo.sweep, on catalogue cores.
CORE_SWEEPS = [
    (["-t", "shell", "-c", "mass", "--voltages", "230:12", "--cores", "ei"],
     dict(voltages=(230, 12), cores="ei")),
    (["-t", "shell,toroid", "-c", "mass,volume", "--voltages", "230:12", "--cores", "ei,toroid",
      "--candidates", "2"],
     dict(type="shell,toroid", criterion="mass,volume", voltages=(230, 12),
          cores=["ei", "toroid"], candidates=2)),
    (["-t", "toroid", "-c", "mass", "--set", "U1=230", "--sweep", "U2=6,12,24", "--cores",
      "toroid", "--candidates", "1"],
     dict(type="toroid", voltages=(230, None), sweep={"U2": [6, 12, 24]}, cores="toroid",
          candidates=1)),
]


@pytest.mark.parametrize("options, keywords", CORE_SWEEPS)
@pytest.mark.parametrize("material", ["M400-50A", "NO20"])
def test_sweep_on_cores_is_trafo_batchs_csv(batch, data_file, options, keywords, material):
    csv = batch(*options, "--material", material, "--set", "Pg=50", "--set", "F=50", "-f", "csv",
                data_file, status=None)
    problem = trafo.read_data_file(data_file).replace(Pg=50, F=50)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", trafo.DesignNote)
        columns = trafo.sweep(problem, material=material, jobs=3, **keywords)
    assert_same_table(csv, columns)


def same_cell_value(column_value, value):
    """A value of a sweep's column and the same field of a Design."""
    column_value = column_value.item() if hasattr(column_value, "item") else column_value
    if isinstance(value, float) and math.isnan(value) or value is None:
        return column_value is None or (isinstance(column_value, float) and
                                        math.isnan(column_value))
    return column_value == value


def test_candidates_follow_the_chosen_core(data_file):
    problem = trafo.read_data_file(data_file).replace(Pg=50, F=50)
    keywords = dict(material="M400-50A", voltages=(230, 12), cores="ei")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", trafo.DesignNote)
        rows = trafo.sweep(problem, candidates=3, **keywords)
        d = trafo.design(problem, candidates=3, **keywords)
        alone = trafo.design(problem, **keywords)
    assert len(rows["core"]) == 4 and rows["core_holds"].all()
    assert alone.candidates == () and alone.to_dict() == d.to_dict()
    designs = [d, *d.candidates]
    assert [x.core for x in designs] == rows["core"].tolist()
    for k, x in enumerate(designs):
        assert all(same_cell_value(rows[name][k], value) for name, value in x.to_dict().items())
    assert d.candidates[0].report() != d.report()
    again = pickle.loads(pickle.dumps(d))
    assert [c.to_dict() for c in again.candidates] == [c.to_dict() for c in d.candidates]


def test_a_materials_dict_is_its_figures(data_file):
    problem = trafo.read_data_file(data_file)
    no20 = next(m for m in trafo.materials() if m["name"] == "NO20")
    by_name = trafo.design(problem, material="NO20")
    by_dict = trafo.design(problem, material=no20)
    assert by_dict.to_dict() == by_name.to_dict()
    # The problem as designed, which designs the same again without the material.
    assert by_name.problem.file == problem.file and by_name.problem != problem
    assert by_name.problem.b_hi == 1.4 and by_name.problem.P1 == no20["P1"]
    assert trafo.design(by_name.problem).to_dict() == by_name.to_dict()
    assert trafo.design(problem).problem is problem
    lossier = trafo.design(problem, material=dict(no20, P1=2 * no20["P1"], name="mine"))
    assert lossier.P1 == 2 * no20["P1"] and lossier.obj != by_name.obj


def test_a_materials_dict_carries_its_curve_and_building_factor(data_file):
    # The magnetising curve goes with the dict: the same no-load current as by name; without it
    # the figures of the curve have no value. The building factor multiplies P1.
    problem = trafo.read_data_file(data_file).replace(F=50, Pg=50)
    m400 = next(m for m in trafo.materials() if m["name"] == "M400-50A")
    assert m400["loss_type"] == "maximum" and m400["curve"][0] == (0.5, 75.0)
    by_name = trafo.design(problem, material="M400-50A", voltages=(230, 12))
    by_dict = trafo.design(problem, material=m400, voltages=(230, 12))
    assert by_dict.windings["I_mu"] == by_name.windings["I_mu"] > 0
    bare = trafo.design(problem, material=dict(m400, curve=[]), voltages=(230, 12))
    assert bare.windings["I_mu"] is None and bare.windings["I_fe"] > 0
    stacked = trafo.design(problem, material=dict(m400, building_factor=1.25))
    assert stacked.P1 == 5.0
    with pytest.raises(ValueError, match="rise in B and in H"):
        trafo.design(problem, material=dict(m400, curve=[(1, 100), (0.5, 200)]))


def test_pareto_takes_a_material(batch, data_file):
    csv = batch("-t", "shell", "-c", "mass", "--pareto", "pk:4", "--material", "M400-50A", "-f",
                "csv", data_file)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", trafo.DesignNote)
        columns = trafo.pareto(trafo.read_data_file(data_file), "pk", count=4,
                               material="M400-50A", jobs=2)
    assert_same_table(csv, columns)


@pytest.mark.parametrize("keywords, error, message", [
    (dict(candidates=2), ValueError, "candidates: needs cores="),
    (dict(cores="ei", voltages=(230, 12), candidates=-1), ValueError,
     "candidates: -1 is not a count from 0 to 1000"),
    (dict(cores="ei", voltages=(230, 12), candidates=1001), ValueError, "not a count from 0"),
    (dict(cores="ei", voltages=(230, 12), candidates=True), TypeError,
     "candidates must be an int, not bool"),
    (dict(cores="ei"), ValueError, "cores: needs voltages="),
    (dict(cores=3), TypeError, "cores must be a str or a list of str"),
    (dict(material={"name": "x", "P1": 1.0}), ValueError,
     "material: the dict lacks B1 F1 AF Fn Fv GMH GMK gc_density Kc b_max \\("),
    (dict(material={**{k: 1.0 for k in ("P1", "B1", "F1", "AF", "Fn", "Fv", "GMH", "GMK",
                                         "gc_density", "Kc")}, "b_max": float("nan")}),
     ValueError, r"material\['b_max'\] = nan lies beyond"),
    (dict(material=1.5), TypeError, "material must be a name or a dict"),
    (dict(material="nosuch"), ValueError, "material: unknown material 'nosuch' \\(known: M270"),
])
@pytest.mark.parametrize("function", [trafo.design, trafo.sweep])
def test_bad_catalogue_keywords_name_themselves(function, keywords, error, message):
    with pytest.raises(error, match=message):
        function(trafo.Problem.example(), **keywords)
