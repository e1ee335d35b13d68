"""The problem: the 18 parameters and the 10 bounds of the search box, as trafo's data file."""

import inspect
import os

from . import _core
from ._errors import checked_value, known_name, path_bytes, raise_stop

_NAMES = tuple(name for name, _ in _core.INPUTS)
_INDEX = {name: k for k, name in enumerate(_NAMES)}

# The README's problem (samples/data.txt): 100 V·A at 400 Hz on steel of 1.5 W/kg at 1 T and
# 50 Hz, allowed 50 °C, searched over b 0.2..1.5, j 1..6, x 0.5..3, y 0.5..3, z 0.5..4. The
# defaults of Problem's keywords.
_EXAMPLE = dict(Ko=0.3, Kc=0.95, Kf=1.11, R=1.2, Pg=100.0, B1=1.0, AF=2.0, Fn=50.0, Fv=1000.0,
                GMH=1.3, GMK=1.7, gc_density=7.65, F1=50.0, P1=1.5, alpha=0.0012,
                gk_density=8.9, t_max=50.0, F=400.0, b_lo=0.2, b_hi=1.5, j_lo=1.0, j_hi=6.0,
                x_lo=0.5, x_hi=3.0, y_lo=0.5, y_hi=3.0, z_lo=0.5, z_hi=4.0)

# The data files shipped beside the package (samples/ of the sources), by name without ".txt".
_SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "samples")


def _input_name(function, name):
    """The input that `name` spells (case does not matter); an unknown one is a TypeError that
    lists the names."""
    known = known_name(name, _INDEX)
    if known is None:
        raise TypeError(f"{function} got an unknown name {name!r} "
                        f"(the names: {' '.join(_NAMES)})")
    return known


class Problem:
    """A design problem: the 18 parameters and the 10 bounds of the search box.

    Give the values by name, as trafo-batch's --set and --sweep and its CSV name them; a value
    not given is that of the README's problem (Problem.example()), so the short way in is::

        problem = trafo.Problem(Pg=50, F=50)            # or Problem.example().replace(Pg=50, F=50)
        problem = trafo.Problem.example("mains-shell-50hz")   # a shipped starting point

    or read trafo's data file with trafo.read_data_file(path). Names are matched without regard
    to case (``pg=50`` is Pg). A problem does not change: problem.replace(F=1000) gives a new one.

    The parameters (in the order of the data file's lines 1 to 18):
        Ko          fill factor of the core window by winding material
        Kc          fill factor of the core by magnetic material (stacking factor)
        Kf          form factor of the phase voltage
        R           current density of the secondary winding over that of the primary
        Pg          overall (габаритная) power per phase, V·A
        B1          induction at which the specific loss P1 is given, T
        AF          exponent of the induction in the core-loss law
        Fn, Fv      lower and upper frequency of the frequency exponent, Hz
        GMH, GMK    frequency exponent of the loss at Fn and at Fv
        gc_density  density of the core material, g/cm³
        F1          frequency at which P1 is given, Hz
        P1          specific core loss at F1 and B1, W/kg
        alpha       heat-transfer coefficient of the surface, W/(cm²·°C)
        gk_density  density of the winding material, g/cm³
        t_max       allowed overheat, °C
        F           working frequency, Hz
    The search box (lines 19 to 23): b_lo, b_hi (working induction, T), j_lo, j_hi (current
    density, A/mm²), x_lo, x_hi, y_lo, y_hi, z_lo, z_hi (relative sizes of the core).

    Values are held to trafo's number range: a value that is not finite or of magnitude above
    1.7e38 is a ValueError, one below 2.9e-39 becomes 0, as in a data file.

    Attributes:
        file: the data file the problem was read from (trafo-batch's ``file`` field), or None.
        names: the 28 names, in this order (a class attribute).
    """

    __slots__ = ("_values", "_file")
    names = _NAMES

    def __init__(self, **values):
        given = dict(_EXAMPLE)
        for name, value in values.items():
            known = _input_name("Problem()", name)
            if known in values and known != name:
                raise TypeError(f"Problem() got {known!r} twice (as {known!r} and {name!r})")
            given[known] = value
        self._values = tuple(checked_value(name, given[name]) for name in _NAMES)
        self._file = None

    @classmethod
    def example(cls, name="data"):
        """A shipped problem to start from: "data" (the default) is the README's problem, 100 V·A
        at 400 Hz; the others are the data files of samples/ by their names without ".txt":
        "mains-shell-50hz", "toroid-go-50hz", "shell-400hz-thin-steel", "ferrite-20khz".
        An unknown name is a ValueError that lists the known ones."""
        if not isinstance(name, str):
            raise TypeError(f"example() takes a name (str), not {type(name).__name__}")
        known = sorted(f[:-4] for f in os.listdir(_SAMPLES) if f.endswith(".txt")) if (
            os.path.isdir(_SAMPLES)) else ["data"]
        found = known_name(name, known)
        if found is None:
            raise ValueError(f"example(): no shipped problem {name!r} (known: {', '.join(known)})")
        if found == "data":
            return cls()
        return read_data_file(os.path.join(_SAMPLES, found + ".txt"))

    @classmethod
    def _make(cls, values, file=None):
        problem = cls.__new__(cls)
        problem._values = tuple(values)
        problem._file = file
        return problem

    @property
    def file(self):
        """The data file this problem was read from, or None."""
        return self._file

    def replace(self, **changes):
        """A copy of the problem with the values named changed: problem.replace(F=1000, t_max=60).
        The copy keeps the data file's name."""
        values = list(self._values)
        for name, value in changes.items():
            known = _input_name("replace()", name)
            values[_INDEX[known]] = checked_value(known, value)
        return Problem._make(values, self._file)

    def to_dict(self):
        """The 28 values by name, in the order of the data file."""
        return dict(zip(_NAMES, self._values))

    def write_data_file(self, path):
        """Writes the problem as trafo saves it: 23 lines in code page 866 with CR LF, each value
        in 17 characters, byte for byte the file trafo writes. The file is written whole or not at
        all, as trafo-batch writes its outputs (under a temporary name beside it and renamed, or in
        place once its space is reserved): where the new text does not fit (a full disk, the
        file-size limit) the old file keeps its text. A system error is an OSError. A wait (a FIFO
        that nobody reads) ends on Ctrl-C with KeyboardInterrupt."""
        raw = path_bytes(path)
        stop = _core.write_data_file(self._values, raw)
        if stop:
            raise_stop(stop, os.fsdecode(raw))

    def __eq__(self, other):
        if not isinstance(other, Problem):
            return NotImplemented
        return self._values == other._values

    def __hash__(self):
        return hash(self._values)

    def __repr__(self):
        values = ", ".join(f"{name}={value!r}" for name, value in zip(_NAMES, self._values))
        return f"Problem({values})"


def _value_property(k, name, unit):
    shown = f"{name} ({unit})" if unit else name
    return property(lambda self: self._values[k],
                    doc=f"{shown}: a value of the problem; see help(trafo.Problem)")


for _k, (_name, _unit) in enumerate(_core.INPUTS):
    setattr(Problem, _name, _value_property(_k, _name, _unit))

# help() and inspect show the 28 keywords with their defaults, not **values.
Problem.__signature__ = inspect.Signature(
    [inspect.Parameter(name, inspect.Parameter.KEYWORD_ONLY, default=_EXAMPLE[name])
     for name in _NAMES])
Problem.__init__.__signature__ = inspect.Signature(
    [inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY)] +
    list(Problem.__signature__.parameters.values()))


def read_data_file(path):
    """Reads trafo's data file (23 lines: the 18 parameters, then the bounds of b, j, x, y, z), as
    trafo and trafo-batch read it: any spacing, comments after a line's values, CR LF, LF or CR
    line ends, a UTF-8 byte-order mark; values missing at the end read as 0.

    Returns a Problem whose file attribute is the name given. A file that cannot be opened or read
    is an OSError (FileNotFoundError, ...); a number that cannot be read, and input that brings no
    number within 1 MiB (a device of zeros, an endless stream of blank lines), is trafo.DesignStop
    with code 106. A wait (a FIFO that nobody writes, a slow device) ends on Ctrl-C with
    KeyboardInterrupt.
    """
    raw = path_bytes(path)
    values, stop = _core.read_data_file(raw)
    if stop:
        raise_stop(stop, os.fsdecode(raw))
    return Problem._make(values, os.fsdecode(raw))
