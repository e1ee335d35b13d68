"""The voltages= argument as _core takes it: the pair (U1, U2), or the windings as the engine's
text U1:W[,W...], given as that text or as a list of U1 and the secondaries."""

import numbers
from collections.abc import Mapping
from typing import NamedTuple

from . import _core
from ._errors import checked_text, checked_value, shortened, shown

_SHAPE = ("voltages must be a pair (U1, U2) of numbers in V, the windings' text "
          "'U1:W,W...' (W: U@I, 2xU@I, Udc@I/bridge, Udc@I/centre-tap) or a list "
          "[U1, (U, I), (U, I, load), ...]")

# What joins the parts of the text: a part given as a str may not hold them.
_JOINS = ":,"
_PART_JOINS = ":,@/"

# The text's stand-in for a voltage that a sweep gives; the engine drops it for the sweep's values.
_SWEPT = "1"


class Voltages(NamedTuple):
    settings: list  # the pair's (input, value) settings
    text: object  # or the windings' text, a str; None
    swept: list  # the voltage inputs the text leaves to their sweeps
    secondaries: int  # how many secondaries the designs have (their columns)


def _number_text(argument, value):
    """A number as the engine reads it back, exactly."""
    if isinstance(value, numbers.Integral) and not isinstance(value, bool):
        checked_value(argument, value)
        return str(int(value))
    return repr(checked_value(argument, value))


def _voltage_text(argument, name, value, swept, left):
    """U1 or the first secondary's voltage: a number, or None where `name` is swept."""
    if value is None:
        if name not in swept:
            raise ValueError(f"voltages: {name} is None and not swept")
        left.append(_core.VOLTAGE_INPUTS[name])
        return _SWEPT
    if name in swept:
        raise ValueError(f"voltages: {name} is both given and swept (give None for it)")
    return _number_text(argument, value)


def _part(argument, text, joins):
    """A str of the caller's within the text: one part, none of `joins` in it."""
    checked_text(argument, text)
    if any(c in text for c in joins):
        raise ValueError(f"{argument}: {shown(text)} is one part of a secondary, without "
                         f"{' or '.join(repr(c) for c in joins)}")
    return text


def _secondary_text(k, secondary, swept, left):
    """The k-th secondary (from 1) as the text writes it: U@I, 2xU@I, Udc@I/load."""
    argument = f"voltages[{k}]"
    if isinstance(secondary, str):
        if k == 1 and "U2" in swept:
            raise ValueError("voltages: U2 is both given and swept (give (None, I, ...) for it)")
        return _part(argument, secondary, _JOINS)
    if not isinstance(secondary, (tuple, list)) or len(secondary) not in (2, 3):
        raise TypeError(f"{_SHAPE}: {argument} is {shown(secondary)}")
    U, I = secondary[0], secondary[1]
    if isinstance(U, str):
        if k == 1 and "U2" in swept:
            raise ValueError("voltages: U2 is both given and swept (give None for it)")
        volts = _part(f"{argument} U", U, _PART_JOINS)
    elif k == 1:
        volts = _voltage_text(f"{argument} U", "U2", U, swept, left)
    elif U is None:
        raise ValueError(f"{argument}: U is None, and only the first secondary's voltage (U2) "
                         "is swept")
    else:
        volts = _number_text(f"{argument} U", U)
    text = f"{volts}@{_number_text(f'{argument} I', I)}"
    if len(secondary) == 3:
        load = secondary[2]
        if not isinstance(load, str):
            raise TypeError(f"{argument} load must be a str ('ac', 'bridge' or 'centre-tap'), "
                            f"not {type(load).__name__}")
        text += "/" + _part(f"{argument} load", load, _PART_JOINS)
    return text


def _pair(voltages, swept):
    settings = []
    for name, value in zip(_core.VOLTAGE_INPUTS, voltages):
        if value is None:
            if name not in swept:
                raise ValueError(f"voltages: {name} is None and not swept")
            continue
        if name in swept:
            raise ValueError(f"voltages: {name} is both given and swept (give None for it)")
        settings.append((_core.VOLTAGE_INPUTS[name], checked_value(f"voltages {name}", value)))
    return Voltages(settings, None, [], 1)


def _is_pair(voltages):
    """(U1, U2) as numbers: a secondary of a list is a tuple or a str that states its current."""
    second = voltages[1]
    return not isinstance(second, (tuple, list)) and not (isinstance(second, str) and
                                                         "@" in second)


def voltage_keywords(voltages, swept=()):
    """The voltages of the windings for _core: the pair (U1, U2) in V as (input, value) settings,
    or the windings' text (the text given, or the one a list makes); None for no windings. A
    voltage that is swept (a name of `swept`) is None in the pair and the list."""
    if voltages is None:
        return Voltages([], None, [], 1)
    left = []
    if isinstance(voltages, str):
        text = checked_text("voltages", voltages)
        if swept:
            raise ValueError(f"voltages: {swept[0]} is both given and swept (give it None in "
                             "the pair or the list)")
    elif isinstance(voltages, (bytes, bytearray, Mapping)) or not hasattr(
            voltages, "__len__") or len(voltages) < 2:
        raise TypeError(_SHAPE)
    elif _is_pair(voltages):
        if len(voltages) != 2:
            raise TypeError(f"{_SHAPE}: voltages[2] is {shown(voltages[2])}")
        return _pair(voltages, swept)
    else:
        U1 = _voltage_text("voltages U1", "U1", voltages[0], swept, left)
        text = U1 + ":" + ",".join(
            _secondary_text(k, s, swept, left) for k, s in enumerate(voltages[1:], 1))
    try:
        count = _core.secondaries_of_text(text)
    except ValueError as e:
        raise ValueError(shortened(str(e))) from None
    return Voltages([], text, left, count)
