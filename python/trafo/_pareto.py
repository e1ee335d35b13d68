"""Trade-off fronts: trafo.pareto, trafo-batch's --pareto as numpy columns."""

import builtins
import numbers

from . import _core
from ._errors import requirements, winding_settings
from ._keywords import run_keywords, tell
from ._problem import Problem
from ._sweep import _check_result_size, _choices, _jobs, _problems
from ._voltages import voltage_keywords

_MAX_POINTS = 1000


def pareto(problem, name, count=20, type="shell", criterion="mass", jobs=None, as_frame=False,
           voltages=None, require=None, *, thermal="model", material=None, **build):
    """The trade-off front between the criterion and one quantity: trafo-batch --pareto NAME:COUNT
    -f csv as numpy columns, bit for bit.

    For each problem, type and criterion, `count` thorough designs, each under a bound on `name`
    stepped evenly from its value at the best design of the box to the best value the box allows
    under the allowed overheat; a point that another point dominates (no worse in both, better in
    one) is left out. What a point of efficiency, a watt of loss or a millimetre of core costs in
    mass or volume.

    Arguments:
        problem: a trafo.Problem, or a sequence of them.
        name: the quantity of the front: "kpd", "pk", "pc", "t", "am", ... or, with voltages,
            a figure of the windings ("kpd_built", "regulation", ...). Case does not matter.
        count: the designs of each front, 2 to 1000 (default 20).
        type, criterion, jobs, as_frame, voltages, require, thermal, material, former_wall ...:
            as for trafo.sweep; every point also meets the requirements.

    Returns {field: numpy array}: the columns of trafo-batch's CSV, one row per point of each
    front in trafo-batch's order (each problem, then type, then criterion, then the points in
    order of their bounds); ``front`` names the front of a row ("data.txt shell mass kpd") and
    the point's bound is the last of its ``constraints`` ("kpd>=0.95"). A front whose design
    stops is one row with its stop code. Each front's count of points kept ("data.txt shell mass
    kpd: 5 of 5 points on the front") and the summary line come as trafo.DesignNote warnings.
    Ctrl-C raises KeyboardInterrupt as trafo.sweep does.
    """
    problems = _problems(problem)
    if not isinstance(name, str):
        raise TypeError(f"name must be a str, not {builtins.type(name).__name__}")
    if isinstance(count, bool) or not isinstance(count, numbers.Integral):
        raise TypeError(f"count must be an int, not {builtins.type(count).__name__}")
    count = int(count)
    if not 2 <= count <= _MAX_POINTS:
        raise ValueError(f"count: {count} is not a count of points from 2 to {_MAX_POINTS}")
    types = _choices("type", type, _core.TYPES)
    criteria = _choices("criterion", criterion, _core.CRITERIA)
    texts = requirements(require)
    windings = voltage_keywords(voltages)
    winding = winding_settings(thermal, build)
    jobs = _jobs(jobs)
    _check_result_size(len(problems) * len(types) * len(criteria) * count,
                       secondaries=windings.secondaries)
    if as_frame:
        try:
            import pandas
        except ImportError as e:
            raise ImportError("as_frame=True needs pandas (Debian: python3-pandas)") from e
    known = {field.casefold(): field for field in _core.field_names(windings.secondaries)}
    name = known.get(name.casefold(), name)
    keywords = run_keywords(problems, types, criteria, "thorough", voltages=windings,
                            require=texts, front=f"{name}:{count}", winding=winding,
                            material=material, jobs=jobs)
    columns, notes = _core.sweep(keywords)
    tell(notes)
    return pandas.DataFrame(columns) if as_frame else columns
