"""The problem: the 18 parameters and the 10 bounds of the search box, as trafo's data file."""

import os

from . import _core
from ._errors import checked_value, path_bytes, raise_stop

_NAMES = tuple(name for name, _ in _core.INPUTS)
_INDEX = {name: k for k, name in enumerate(_NAMES)}


class Problem:
    """A design problem: the 18 parameters and the 10 bounds of the search box.

    Give every value by its name, as trafo-batch's --set and --sweep and its CSV name them::

        problem = trafo.Problem(Ko=0.3, Kc=0.95, Kf=1.11, R=1.2, Pg=100, B1=1, AF=2, Fn=50,
                                Fv=1000, GMH=1.3, GMK=1.7, gc_density=7.65, F1=50, P1=1.5,
                                alpha=0.0012, gk_density=8.9, t_max=50, F=400,
                                b_lo=0.2, b_hi=1.5, j_lo=1, j_hi=6, x_lo=0.5, x_hi=3,
                                y_lo=0.5, y_hi=3, z_lo=0.5, z_hi=4)

    or read trafo's data file with trafo.read_data_file(path). A problem does not change:
    problem.replace(F=1000) gives a new one.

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
        unknown = [name for name in values if name not in _INDEX]
        if unknown:
            raise TypeError(f"Problem() got an unknown name {', '.join(map(repr, unknown))} "
                            f"(the names: {' '.join(_NAMES)})")
        missing = [name for name in _NAMES if name not in values]
        if missing:
            raise TypeError(f"Problem() needs every value; missing: {' '.join(missing)}")
        self._values = tuple(checked_value(name, values[name]) for name in _NAMES)
        self._file = None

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
            k = _INDEX.get(name)
            if k is None:
                raise TypeError(f"replace() got an unknown name {name!r} "
                                f"(the names: {' '.join(_NAMES)})")
            values[k] = checked_value(name, value)
        return Problem._make(values, self._file)

    def to_dict(self):
        """The 28 values by name, in the order of the data file."""
        return dict(zip(_NAMES, self._values))

    def write_data_file(self, path):
        """Writes the problem as trafo saves it: 23 lines in code page 866 with CR LF, each value
        in 17 characters, byte for byte the file trafo writes. The file is replaced whole (written
        under a temporary name beside it and renamed). A system error is an OSError."""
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


def read_data_file(path):
    """Reads trafo's data file (23 lines: the 18 parameters, then the bounds of b, j, x, y, z), as
    trafo and trafo-batch read it: any spacing, comments after a line's values, CR LF, LF or CR
    line ends, a UTF-8 byte-order mark; values missing at the end read as 0.

    Returns a Problem whose file attribute is the name given. A file that cannot be opened or read
    is an OSError (FileNotFoundError, ...); a number that cannot be read is trafo.DesignStop with
    code 106.
    """
    raw = path_bytes(path)
    values, stop = _core.read_data_file(raw)
    if stop:
        raise_stop(stop, os.fsdecode(raw))
    return Problem._make(values, os.fsdecode(raw))
