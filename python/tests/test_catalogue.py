"""trafo.cores, trafo.materials and design(material=...): the tables trafo-batch reads, and a
material's figures as trafo-batch's --material sets them."""

import pytest

import trafo
from conftest import read_csv, same_cell


def test_shipped_tables_hold_their_series():
    ei = trafo.cores("ei")
    assert len(ei) == 57
    ei60 = next(c for c in ei if c["name"] == "EI60x30")
    # The waste-less rule: EI 60 has a tongue of 20 mm, a window of 10 x 30 mm.
    assert (ei60["kind"], ei60["tongue"], ei60["stack"]) == ("shell", 20, 30)
    assert (ei60["window_width"], ei60["window_height"]) == (10, 30)
    rings = trafo.cores("toroid")
    assert rings[0]["outer"] == 40 and rings[-1]["outer"] == 200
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
