"""Many designs at once: trafo.sweep, trafo-batch's table as numpy columns."""

import builtins
import numbers
from collections.abc import Mapping, Sequence

import numpy

from . import _core
from ._design import _SEARCHES
from ._errors import (checked_text, checked_value, choice, known_name, requirements, shortened,
                      winding_settings)
from ._keywords import run_keywords, tell
from ._problem import Problem, _INDEX
from ._voltages import voltage_keywords

_MAX_JOBS = 1024


def _choices(argument, value, known):
    """A name or a list of names (a sequence, or one str with commas, as trafo-batch takes it)."""
    names = value.split(",") if isinstance(value, str) else value
    if not isinstance(names, Sequence) or not names:
        raise TypeError(f"{argument} must be a str or a non-empty sequence of str")
    codes = []
    for name in names:
        code = choice(argument, name, known)
        if code in codes:
            raise ValueError(f"{argument}: {name!r} given twice")
        codes.append(code)
    return codes


def _sweep_values(name, values):
    """The values of one sweep for _core, and their count: a str stays a str, whose values are
    made one at a time as the designs need them (a count of a billion takes no memory)."""
    argument = f"sweep[{name!r}]"
    if isinstance(values, str):
        checked_text(argument, values)
        try:
            return values, _core.sweep_count(name, values)
        except ValueError as e:
            raise ValueError(shortened(str(e))) from None
    if isinstance(values, (bytes, Mapping)) or not hasattr(values, "__len__"):
        raise TypeError(f"{argument} must be a sequence of numbers or a str "
                        f"'FROM:TO:COUNT' or 'V1,V2,...', not {builtins.type(values).__name__}")
    if len(values) == 0:
        raise ValueError(f"{argument} has no values")
    array = numpy.asarray(values)
    if array.ndim != 1:
        raise ValueError(f"{argument} must be one-dimensional")
    if array.dtype.kind in "iuf":
        floats = array.astype(numpy.float64)
        bad = ~numpy.isfinite(floats) | (numpy.abs(floats) > _core.MAX_REAL)
        if bad.any():
            checked_value(f"{argument}[{int(numpy.argmax(bad))}]", floats[bad][0])
        floats[numpy.abs(floats) < _core.MIN_REAL] = 0.0
        return floats.tolist(), len(floats)
    return [checked_value(f"{argument}[{k}]", v) for k, v in enumerate(values)], len(values)


# Bytes a value of the result takes in memory at most: 8 in its numpy column, and while the
# columns are made 9 more in the table the designs fill and 8 for an object column's list.
_BYTES_PER_VALUE = 25


def _available_memory():
    """The bytes this process may still take, or None where the system does not say: the memory
    the system has available, within the room an address-space limit (ulimit -v) leaves."""
    available = None
    try:
        with open("/proc/meminfo", encoding="ascii") as meminfo:
            for line in meminfo:
                if line.startswith("MemAvailable:"):
                    available = int(line.split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    if available is None:
        try:
            available = os.sysconf("SC_AVPHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
        except (ValueError, OSError, AttributeError):
            pass
    try:
        import resource
        limit = resource.getrlimit(resource.RLIMIT_AS)[0]
        if limit != resource.RLIM_INFINITY:
            mapped = 0
            with open("/proc/self/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("VmSize:"):
                        mapped = int(line.split()[1]) * 1024
            room = max(limit - mapped, 0)
            available = room if available is None else min(available, room)
    except (ImportError, OSError, ValueError, IndexError):
        pass
    return available


def _size_text(size):
    for unit, scale in (("TB", 1e12), ("GB", 1e9), ("MB", 1e6), ("kB", 1e3)):
        if size >= scale:
            return f"{size / scale:.1f} {unit}"
    return f"{size} bytes"


def _check_result_size(designs, rows=None, secondaries=1):
    """Refuses at once a sweep whose result cannot be held: more designs than trafo-batch
    takes, or columns larger than the memory available; `rows` the most rows the designs give
    (with candidates, more than one a design), of the columns of that many secondaries."""
    if designs > _core.MAX_DESIGNS:
        raise ValueError(f"sweep: more than {_core.MAX_DESIGNS} designs")
    rows = designs if rows is None else rows
    columns = len(_core.field_names(secondaries))
    result = rows * columns * 8
    needed = rows * columns * _BYTES_PER_VALUE
    available = _available_memory()
    if available is not None and needed > available:
        raise ValueError(
            f"sweep: {rows:,} {'designs' if rows == designs else 'rows'} of {columns} fields make a result of {_size_text(result)} "
            f"(8 bytes a value) and need some {_size_text(needed)} while it is made; "
            f"{_size_text(available)} of memory are available")


def _problems(problem):
    """One problem or a non-empty sequence of them, as a list."""
    problems = [problem] if isinstance(problem, Problem) else problem
    if not isinstance(problems, Sequence) or not problems or not all(
            isinstance(p, Problem) for p in problems):
        raise TypeError("problem must be a trafo.Problem or a non-empty sequence of them")
    return list(problems)


def _jobs(jobs):
    if jobs is None:
        return _core.processor_count()
    if isinstance(jobs, bool) or not isinstance(jobs, numbers.Integral):
        raise TypeError(f"jobs must be an int or None, not {builtins.type(jobs).__name__}")
    jobs = int(jobs)  # a numpy integer as well
    if not 1 <= jobs <= _MAX_JOBS:
        raise ValueError(f"jobs: {jobs} is not a number of jobs from 1 to {_MAX_JOBS}")
    return jobs


def _candidate_rows(candidates):
    """The candidates' rows a design may add, for the size of the result; a bad count is for
    run_keywords to refuse."""
    if isinstance(candidates, numbers.Integral) and not isinstance(candidates, bool):
        return max(int(candidates), 0)
    return 0


def sweep(problem, type="shell", criterion="mass", sweep=None, jobs=None, search="legacy",
          as_frame=False, voltages=None, require=None, *, thermal="model", material=None,
          cores=None, candidates=0, **build):
    """Designs many transformers at once: trafo-batch -f csv as numpy columns.

    Arguments:
        problem: a trafo.Problem, or a sequence of them (as several data files).
        type: "shell", "toroid", or a list of them: ["shell", "toroid"] (trafo-batch's
            "shell,toroid" works too). Case does not matter.
        criterion: "mass", "volume", or a list of them, likewise.
        sweep: {name: values, ...}, the values a parameter or bound (or a voltage U1, U2 of the
            windings) takes in turn: a sequence
            of numbers (a list, a numpy array), or a str as trafo-batch's --sweep takes it,
            "FROM:TO:COUNT" (COUNT evenly spaced values, both ends included, the very values
            trafo-batch computes) or "V1,V2,...". Several sweeps design every combination, the
            first varying slowest. None: one design per problem, type and criterion.
        jobs: designs computed at once, on threads (default: the processors this process may
            run on). The result is the same for every number of jobs.
        search: "legacy" or "thorough", as for trafo.design.
        as_frame: return a pandas DataFrame (pandas must be installed) instead of a dict.
        voltages: (U1, U2), primary and secondary rms voltage in V: the windings of every design
            are designed too, as trafo-batch --voltages U1:U2 (or --set U1=... --set U2=...)
            designs them. A voltage that is swept is None here: voltages=(230, None),
            sweep={"U2": [6, 12, 24]}. A design whose windings stop is a row with its stop.
            The windings' text or list take several secondaries, as for trafo.design; in the
            list, U2 is the first secondary's voltage, None where it is swept:
            voltages=[230, (None, 1, "bridge")], sweep={"U2": [5, 12]}. A run of n
            secondaries has the columns of the further ones (U3, N3 ...) after every other.
        require: requirements of the thorough search, as for trafo.design.
        thermal, former_wall ... wire_grade: how the windings are heated and built, as for
            trafo.design.
        material: a core material for every problem, as for trafo.design.
        cores: core catalogues, as for trafo.design (with voltages): each design is made on the
            cores of its type and its row is the chosen core's.
        candidates: with cores, the designs on the next N cores that hold as rows of their own
            after the chosen core's, as trafo-batch's --candidates N gives them.

    Returns {field: numpy array}: the columns of trafo-batch's CSV, in its order (file, type,
    criterion, search, Ko ... F, b_lo ... z_hi, stop, b, j, x, y, z, t, obj, am, bm, cok, kpd,
    s, pc, pk, lw, gk, gc, evaluations and any further field trafo-batch writes), one row per
    design in trafo-batch's order (each problem; within it each type, then each criterion, then
    each combination of the swept values) and the same values, bit for bit. Number columns are
    float64 with NaN where the CSV is empty; whole numbers int64 (float64 with NaN when a row has
    none, as ``stop``); texts object arrays of str.

    A sweep whose result cannot fit the memory left (8 bytes a value of every column, some 25
    while it is made; within an address-space limit too) or of more than 10**9 designs raises
    ValueError naming its size before any design.

    A design that stops is a row with its stop code in ``stop`` and no values from ``b`` on;
    the other rows are computed as usual. What trafo-batch notes on standard error comes as
    trafo.DesignNote warnings once the designs are done: a line for each of the first 20
    designs that stopped, a catalogue's choice, and the summary line ("2 of 6 designs lie on a
    bound of the box; 2 stopped"). Ctrl-C (KeyboardInterrupt) stops the sweep within a
    few milliseconds: the designs under way finish, every thread ends, and the exception is
    raised. The designs run without Python's lock.
    """
    problems = _problems(problem)
    types = _choices("type", type, _core.TYPES)
    criteria = _choices("criterion", criterion, _core.CRITERIA)
    search = choice("search", search, _SEARCHES)
    texts = requirements(require)
    sweeps = []
    swept_names = []
    designs = len(problems) * len(types) * len(criteria)
    if sweep is not None:
        if not isinstance(sweep, Mapping):
            raise TypeError(f"sweep must be a dict of names and values, not "
                            f"{builtins.type(sweep).__name__}")
        names = {**_INDEX, **_core.VOLTAGE_INPUTS}
        for given, values in sweep.items():
            name = known_name(given, names) if isinstance(given, str) else None
            if name is None:
                raise ValueError(f"sweep: unknown name {given!r} (the names: {' '.join(names)})")
            if name in swept_names:
                raise ValueError(f"sweep: {name!r} given twice")
            swept_names.append(name)
            given, values_count = _sweep_values(name, values)
            sweeps.append((names[name], given))
            designs *= values_count
    swept = tuple(name for name in _core.VOLTAGE_INPUTS if name in swept_names)
    if voltages is None and swept:
        raise ValueError(f"sweep: {swept[0]} is a voltage of the windings: give voltages=(U1, U2) "
                         "with None for the one swept")
    windings = voltage_keywords(voltages, swept)
    winding = winding_settings(thermal, build)
    count = _jobs(jobs)
    _check_result_size(designs, designs * (1 + _candidate_rows(candidates)),
                       windings.secondaries)
    if as_frame:
        try:
            import pandas
        except ImportError as e:
            raise ImportError("as_frame=True needs pandas (Debian: python3-pandas)") from e
    keywords = run_keywords(problems, types, criteria, search,
                            sweeps=sweeps, voltages=windings, require=texts, winding=winding,
                            material=material, cores=cores, candidates=candidates, jobs=count)
    columns, notes = _core.sweep(keywords)
    tell(notes)
    return pandas.DataFrame(columns) if as_frame else columns
