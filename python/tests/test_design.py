"""trafo.design: the fields, the reports and the stops of trafo-batch, bit for bit."""

import copy
import pickle
import random
import warnings

import pytest

import trafo
from trafo import _core
from conftest import read_csv, same_cell

CASES = [  # type, criterion, search
    ("shell", "mass", "legacy"),
    ("shell", "volume", "legacy"),
    ("toroid", "mass", "legacy"),
    ("toroid", "volume", "thorough"),
    ("shell", "mass", "thorough"),
]


@pytest.mark.parametrize("type_, require", [
    ("shell", ["kpd>=0.9"]),
    ("toroid", ["kpd>=0.97", "pk_share<=0.02"]),
    ("shell", ["kpd>=0.99", "am<=0.01"]),  # met by no design: the one that misses them least
])
def test_requirements_are_trafo_batchs(batch, data_file, type_, require):
    d = trafo.design(trafo.read_data_file(data_file), type=type_, search="thorough",
                     require=require)
    options = ["-t", type_, "-c", "mass", "--search", "thorough"]
    for text in require:
        options += ["--require", text]
    header, rows = read_csv(batch(*options, "-f", "csv", data_file))
    fields = d.to_dict()
    for name, text in zip(header, rows[0]):
        assert same_cell(text, fields[name]), name
    assert fields["constraints"] == " ".join(require)
    assert fields["constraints_met"] is (require != ["kpd>=0.99", "am<=0.01"])


@pytest.mark.parametrize("type_, criterion, search", CASES)
def test_fields_and_reports_are_trafo_batchs(batch, data_file, type_, criterion, search):
    problem = trafo.read_data_file(data_file)
    d = trafo.design(problem, type=type_, criterion=criterion, search=search)
    options = ["-t", type_, "-c", criterion, "--search", search]
    header, rows = read_csv(batch(*options, "-f", "csv", data_file))
    fields = d.to_dict()
    assert header == list(fields) == list(trafo.FIELDS)
    for name, text in zip(header, rows[0]):
        assert same_cell(text, fields[name]) and same_cell(text, getattr(d, name)), name
    assert d.point == (d.b, d.j, d.x, d.y, d.z)
    assert d.problem is problem
    assert d.report() == batch(*options, data_file).decode("utf-8")
    assert d.report(encoding="cp866") == batch(*options, "--encoding", "cp866", data_file)
    assert d.report(encoding="IBM866") == d.report(encoding="cp866")


def test_the_sample_design_is_the_readmes(data_file):
    d = trafo.design(trafo.read_data_file(data_file))
    assert f"{d.obj:.7f}" == "0.0041546" and f"{d.t:.7f}" == "49.9998791"
    assert d.report().splitlines()[8] == "Удельно-экономический показатель Ves= 0.0041546[кг/В*А]"
    assert d.report(encoding="cp866").count(b"\r\n") == 19


def random_problem(rng):
    """A realistic problem, as the data file keeps it (11 digits)."""
    F = rng.choice([50, 60, 400, 1000, 5000, 20000]) * rng.uniform(0.8, 1.25)
    return trafo.Problem(
        Ko=rng.uniform(0.2, 0.4), Kc=rng.uniform(0.85, 0.97), Kf=1.11, R=rng.uniform(1, 1.3),
        Pg=10 ** rng.uniform(1, 3.7), B1=1, AF=rng.uniform(1.6, 2.2), Fn=50, Fv=rng.choice(
            [1000, 20000]), GMH=1.3, GMK=rng.uniform(1.4, 1.8), gc_density=7.65, F1=50,
        P1=rng.uniform(0.6, 3), alpha=rng.uniform(0.0008, 0.0016), gk_density=8.9,
        t_max=rng.uniform(30, 90), F=F, b_lo=0.1, b_hi=rng.uniform(0.5, 1.7), j_lo=0.5,
        j_hi=rng.uniform(3, 8), x_lo=0.3, x_hi=rng.uniform(2, 4), y_lo=0.3,
        y_hi=rng.uniform(2, 5), z_lo=0.3, z_hi=rng.uniform(2, 5))


def test_random_problems_design_as_trafo_batch_designs_their_files(batch, folder):
    rng = random.Random(21)
    paths = []
    for k in range(12):
        paths.append(folder / f"p{k}.txt")
        random_problem(rng).write_data_file(paths[-1])
    problems = [trafo.read_data_file(p) for p in paths]
    header, rows = read_csv(batch("-t", "shell,toroid", "-c", "mass,volume", "-f", "csv", *paths,
                                  status=None))
    designs = ((p, t, c) for p in problems for t in ("shell", "toroid") for c in ("mass", "volume"))
    stops = 0
    for row, (problem, type_, criterion) in zip(rows, designs, strict=True):
        cells = dict(zip(header, row))
        try:
            fields = trafo.design(problem, type_, criterion).to_dict()
        except trafo.DesignStop as stop:
            assert cells["stop"] == str(stop.code) and cells["b"] == ""
            stops += 1
            continue
        assert all(same_cell(cells[name], value) for name, value in fields.items())
    assert 0 < stops < len(rows) / 2  # a few designs far from F1 stop with 200


@pytest.mark.parametrize("changes, code", [
    (dict(Fv=50), 200),          # Fv = Fn: the frequency exponent divides by their difference
    (dict(alpha=0), 200),
    (dict(Ko=-0.3), 207),        # the root of a negative number
    (dict(AF=60, b_lo=0.01, b_hi=0.02), 205),
])
def test_a_stop_is_an_exception_with_trafo_batchs_code(batch, folder, data_file, changes, code):
    problem = trafo.read_data_file(data_file).replace(**changes)
    with pytest.raises(trafo.DesignStop) as stop:
        trafo.design(problem)
    assert stop.value.code == code and stop.value.explanation
    assert str(stop.value).startswith(f"stop {code}: ")
    path = folder / "stop.txt"
    problem.write_data_file(path)
    assert batch("-t", "shell", "-c", "mass", "--encoding", "cp866", path, status=code) == (
        stop.value.stop_line.encode() + b"\r\n")


@pytest.mark.parametrize("arguments, error, words", [
    (dict(type="shel"), ValueError, "type: unknown type 'shel' (known: shell, toroid)"),
    (dict(type=1), TypeError, "type must be a str, not int"),
    (dict(criterion="weight"), ValueError, "criterion: unknown criterion 'weight'"),
    (dict(search="global"), ValueError, "search: unknown search 'global' (known: legacy, "),
    (dict(voltages=230), TypeError, "voltages must be a pair (U1, U2)"),
    (dict(voltages=(230, 12, 6)), TypeError, "voltages must be a pair (U1, U2)"),
    (dict(voltages=(230, "12")), TypeError, "voltages U2 must be a number, not str"),
    (dict(voltages=(float("nan"), 12)), ValueError, "voltages U1 = nan lies beyond"),
    (dict(voltages=(230, None)), ValueError, "voltages: U2 is None and not swept"),
    (dict(require=["kpd>=0.9"]), ValueError, "require: the legacy search takes no requirements"),
    (dict(require="foo>=1", search="thorough"), ValueError, "unknown quantity 'foo'"),
    (dict(require="kpd=0.9", search="thorough"), ValueError, "expected NAME<=VALUE or NAME>=VALUE"),
    (dict(require=0.9, search="thorough"), TypeError, "require must be a str or a sequence"),
    (dict(require=[0.9], search="thorough"), TypeError, "require must hold str, not float"),
    # Neither a megabyte echoed nor the binding's signature dumped.
    (dict(require="kpd>=" + "9" * 10**6, search="thorough"), ValueError,
     "(1000005 characters) is no NAME<=VALUE or NAME>=VALUE: longer than 100 characters"),
    (dict(require=["kpd>=\udc80"], search="thorough"), ValueError,
     "require: 'kpd>=\\udc80' is not text (a lone surrogate)"),
])
def test_bad_arguments_name_the_argument(data_file, arguments, error, words):
    with pytest.raises(error) as raised:
        trafo.design(trafo.read_data_file(data_file), **arguments)
    assert words in str(raised.value)
    # Short: never the long argument whole, at most the names a requirement takes.
    assert len(str(raised.value)) < 200 + len(_core.REQUIRABLE[0] + _core.REQUIRABLE[1])


@pytest.mark.parametrize("voltages", [(230, 12), "230:12@1,2x6@0.5"])
def test_a_design_pickles_and_copies_to_the_same_design(data_file, voltages):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", trafo.DesignNote)
        d = trafo.design(trafo.read_data_file(data_file), voltages=voltages)
    for again in (pickle.loads(pickle.dumps(d)), copy.deepcopy(d), copy.copy(d)):
        assert again.to_dict() == d.to_dict() and again.problem == d.problem
        assert again.report() == d.report() and again.report("cp866") == d.report("cp866")
        assert (again.point, again.windings, repr(again)) == (d.point, d.windings, repr(d))
        assert again.secondaries == d.secondaries


def test_other_misuse(data_file):
    with pytest.raises(TypeError, match="problem must be a trafo.Problem, not dict"):
        trafo.design({"F": 400})
    d = trafo.design(trafo.read_data_file(data_file))
    with pytest.raises(ValueError, match="encoding: 'utf-8' is not a report encoding"):
        d.report(encoding="utf-8")
    with pytest.raises(AttributeError, match="no field 'mass'"):
        d.mass


def test_every_public_name_has_a_docstring():
    names = [trafo, trafo.Problem, trafo.Problem.replace, trafo.Problem.write_data_file,
             trafo.Problem.F, trafo.read_data_file, trafo.design, trafo.Design,
             trafo.Design.report, trafo.Design.to_dict, trafo.Design.point,
             trafo.Design.windings, trafo.sweep,
             trafo.DesignStop]
    assert all(n.__doc__ and len(n.__doc__) > 10 for n in names)


@pytest.mark.parametrize("require, words", [
    ("kpd>=90", "require: no design meets 'kpd>=90': kpd lies between 0 and 1, a fraction: 0.9 "
                "for 90 %"),
    ("N1<=100", "require: 'N1' is a figure of the windings and needs voltages=(U1, U2)"),
    ("regulation<=0.02", "pk_share is the model's copper loss over the power"),
    ("kpd", "expected NAME<=VALUE or NAME>=VALUE"),  # no word of a shell
])
def test_requirement_errors_name_the_quantity_in_the_modules_terms(data_file, require, words):
    with pytest.raises(ValueError) as raised:
        trafo.design(trafo.read_data_file(data_file), search="thorough", require=require)
    message = str(raised.value)
    assert words in message and "--" not in message and "shell" not in message, message
