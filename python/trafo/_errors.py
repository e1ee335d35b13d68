"""The exception of a design that stops, the warning of a run's notes, and the checks of the
arguments."""

import math
import numbers
import os
from collections.abc import Mapping

from . import _core


class DesignStop(Exception):
    """A run-time stop of trafo: the design (or the data file) could not be completed.

    Attributes:
        code: trafo's stop code, as trafo-batch's ``stop`` field and exit status give it:
            106 a number cannot be read, 200 division by zero, 201 a winding of more than
            10,000,000 turns or parallel strands, 205 a result beyond the number range, 207 the
            square root of a negative number or the logarithm of one that is not positive; below
            100 the system's error number.
        explanation: what the code means, in a few words.
        stop_line: trafo's stop message, ``Runtime error 200 at 310F:005F.``, or None.
    """

    def __init__(self, code, explanation, stop_line=None):
        super().__init__(code, explanation)
        self.code = code
        self.explanation = explanation
        self.stop_line = stop_line

    def __str__(self):
        text = f"stop {self.code}: {self.explanation}"
        return f"{text} ({self.stop_line})" if self.stop_line else text


class DesignNote(UserWarning):
    """A note of a run for its user, the line trafo-batch writes on standard error without its
    program's name: how many points a front kept ("data.txt shell mass kpd: 5 of 5 points on the
    front"), what a catalogue's choice costs and which smaller cores fail ("EI60x40 has 1.08
    times the mass of the free design ...", "EI57x38 (smaller than EI60x40) does not hold: ..."),
    a line for each design of a sweep that stopped (the first 20), and last the line that counts
    the designs to look at again ("2 of 6 designs lie on a bound of the box; 2 stopped").

    Python shows each note once where it is raised; warnings.catch_warnings(record=True) collects
    them, warnings.simplefilter("ignore", trafo.DesignNote) hides them.
    """


def raise_stop(stop, path=None):
    """Raises the stop (code, stop line) that _core reports: OSError for a system error number
    met on a file, DesignStop otherwise."""
    code, line = stop
    if path is not None and 0 < code < 100:
        raise OSError(code, os.strerror(code), path)
    raise DesignStop(code, _core.stop_meaning(code), line)


# Characters of a value or text that a message repeats; the rest is told by its length.
_SHOWN_LIMIT = 60


def shown(value):
    """repr(value) for a message, shortened: an argument of megabytes is not echoed."""
    if isinstance(value, int) and value.bit_length() > 4 * _SHOWN_LIMIT:
        # repr would be long, or even refused beyond 4300 digits
        return f"an int of about {int(value.bit_length() * 0.30103) + 1} digits"
    text = repr(value)
    if len(text) <= _SHOWN_LIMIT:
        return text
    if isinstance(value, str):
        return f"{value[:_SHOWN_LIMIT - 20]!r}... ({len(value)} characters)"
    return f"{text[:_SHOWN_LIMIT - 20]}... ({len(text)} characters of repr)"


def shortened(message):
    """A message of _core that repeats a long text of the caller's, with its middle left out."""
    if len(message) <= 5 * _SHOWN_LIMIT:
        return message
    return f"{message[:3 * _SHOWN_LIMIT]} ... {message[-_SHOWN_LIMIT:]} ({len(message)} characters)"


def checked_value(name, value):
    """A value of a problem as trafo holds it: a finite number of magnitude at most 1.7e38; one
    below 2.9e-39 is 0, as in a data file."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    try:
        number = float(value)
    except OverflowError:  # an int beyond any float, 10**400
        number = math.inf
    if not math.isfinite(number) or abs(number) > _core.MAX_REAL:
        raise ValueError(f"{name} = {shown(value)} lies beyond trafo's number range "
                         "(a finite magnitude of at most 1.7e38)")
    return 0.0 if abs(number) < _core.MIN_REAL else number


def path_bytes(path, argument="path"):
    """The file name as the system takes it."""
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(f"{argument} must be a file name (str, bytes or os.PathLike), "
                        f"not {type(path).__name__}")
    raw = os.fsencode(path)
    if not raw:
        raise ValueError(f"{argument} must not be empty")
    if b"\0" in raw:
        raise ValueError(f"{argument} must not contain a NUL character")
    return raw


def known_name(value, known):
    """The name of `known` (an iterable of names) that `value` spells, exactly or without regard
    to case; None when it spells none. No two known names differ in case alone."""
    if value in known:
        return value
    folded = value.casefold()
    for name in known:
        if name.casefold() == folded:
            return name
    return None


def choice(argument, value, known):
    """A name among `known` (a mapping of names), checked; case does not matter."""
    if not isinstance(value, str):
        raise TypeError(f"{argument} must be a str, not {type(value).__name__}")
    name = known_name(value, known)
    if name is None:
        raise ValueError(f"{argument}: unknown {argument} {value!r} (known: {', '.join(known)})")
    return known[name]


# The settings of the engine's table, which every front-end takes as a text by name.
_TEXT_SETTINGS = tuple(name for name, _, _ in _core.TEXT_SETTINGS)


def _setting_text(name, value):
    """A setting's value as the engine reads its text: a str as it is, a number written out."""
    if isinstance(value, str):
        return checked_text(name, value)
    if isinstance(value, numbers.Integral) and not isinstance(value, bool):
        return str(int(value))
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        return repr(float(value))
    raise TypeError(f"{name} must be a str or a number, not {type(value).__name__}")


def winding_settings(thermal, build):
    """thermal=, the build's allowances (former_wall=1.5, ...) and the other settings of the
    engine's table, by name, as _core takes them: (allowances, texts)."""
    if not isinstance(thermal, str):
        raise TypeError(f"thermal must be a str, not {type(thermal).__name__}")
    allowances, texts = [], [("thermal", checked_text("thermal", thermal))]
    for name, value in build.items():
        if name in _TEXT_SETTINGS:
            texts.append((name, _setting_text(name, value)))
        elif name in _core.BUILD_SETTINGS:
            allowances.append((name, checked_value(name, value)))
        else:
            raise TypeError(f"unexpected keyword argument {name!r} (the build's settings: "
                            f"{' '.join(_core.BUILD_SETTINGS)}; the run's: "
                            f"{' '.join(n for n in _TEXT_SETTINGS if n != 'thermal')})")
    return (allowances, texts)


def requirements(value):
    """The require= argument: None, one "NAME<=VALUE" str or a sequence of them, as a list."""
    if value is None:
        return []
    if isinstance(value, str):
        return [checked_text("require", value)]
    if isinstance(value, (bytes, bytearray)) or not hasattr(value, "__iter__"):
        raise TypeError(f"require must be a str or a sequence of str, not {type(value).__name__}")
    texts = list(value)
    for text in texts:
        if not isinstance(text, str):
            raise TypeError(f"require must hold str, not {type(text).__name__}")
    for text in texts:
        checked_text("require", text)
    return texts


# Characters of the longest requirement: a name, an operator and a number token of 64.
_REQUIREMENT_LIMIT = 100


def checked_text(argument, text, limit=None):
    """A str that _core takes: UTF-8 text (no lone surrogates), at most `limit` characters."""
    try:
        text.encode("utf-8")
    except UnicodeEncodeError:
        raise ValueError(f"{argument}: {shown(text)} is not text (a lone surrogate)") from None
    limit = _REQUIREMENT_LIMIT if limit is None and argument == "require" else limit
    if limit is not None and len(text) > limit:
        raise ValueError(f"{argument}: {shown(text)} is no NAME<=VALUE or NAME>=VALUE: longer "
                         f"than {limit} characters")
    return text
