"""The keywords of design, sweep and pareto as the one record _core builds its run from, and the
notes of a run told as warnings."""

import builtins
import numbers
import os
import warnings

from . import _core
from ._errors import DesignNote, checked_value

# A material's figures, as a row of trafo.materials() holds them: those that replace a problem's
# own, and the highest working induction, at which b_hi is capped.
_MATERIAL_FIGURES = ("P1", "B1", "F1", "AF", "Fn", "Fv", "GMH", "GMK", "gc_density", "Kc",
                     "b_max")

# The most candidates a catalogue's choice gives, as trafo-batch takes them.
_MAX_CANDIDATES = 1000


def _catalogues(cores):
    if cores is None:
        return []
    if isinstance(cores, str):
        return [cores]
    if isinstance(cores, (list, tuple)) and all(isinstance(n, str) for n in cores):
        return list(cores)
    raise TypeError(f"cores must be a str or a list of str, not {builtins.type(cores).__name__}")


def _candidates(candidates):
    if isinstance(candidates, bool) or not isinstance(candidates, numbers.Integral):
        raise TypeError(f"candidates must be an int, not {builtins.type(candidates).__name__}")
    count = int(candidates)
    if not 0 <= count <= _MAX_CANDIDATES:
        raise ValueError(f"candidates: {count} is not a count from 0 to {_MAX_CANDIDATES}")
    return count


def _set_material(keywords, material):
    """A name of trafo.materials() goes to the engine as it is; a dict as its figures."""
    if material is None:
        return
    if isinstance(material, str):
        keywords.material = material
        return
    if not isinstance(material, dict):
        raise TypeError(f"material must be a name or a dict of trafo.materials(), "
                        f"not {builtins.type(material).__name__}")
    name = material.get("name", "")
    if not isinstance(name, str):
        raise TypeError(f"material['name'] must be a str, not {builtins.type(name).__name__}")
    missing = [figure for figure in _MATERIAL_FIGURES if figure not in material]
    if missing:
        raise ValueError(f"material: the dict lacks {' '.join(missing)} (a dict of "
                         f"trafo.materials() has {' '.join(_MATERIAL_FIGURES)})")
    figures = {figure: checked_value(f"material[{figure!r}]", material[figure])
               for figure in _MATERIAL_FIGURES}
    if "building_factor" in material:
        figures["building_factor"] = checked_value("material['building_factor']",
                                                   material["building_factor"])
    curve = material.get("curve", [])
    if not isinstance(curve, (list, tuple)) or not all(
            isinstance(p, (list, tuple)) and len(p) == 2 for p in curve):
        raise TypeError("material['curve'] must be a list of (B, H) pairs")
    keywords.material = name
    keywords.material_figures = figures
    keywords.material_curve = [(checked_value("material['curve'] B", B),
                                checked_value("material['curve'] H", H)) for B, H in curve]


def run_keywords(problems, types, criteria, search="legacy", *, sweeps=(), voltages=None,
                 require=(), front=None, winding=([], []), material=None, cores=None,
                 candidates=0, jobs=1):
    """The record _core.design and _core.sweep take: the checked arguments of one call."""
    k = _core.Keywords()
    k.problems = [(p._values, b"" if p.file is None else os.fsencode(p.file)) for p in problems]
    k.types = list(types)
    k.criteria = list(criteria)
    k.search = search
    k.sweeps = list(sweeps)
    if voltages is not None:
        k.settings = list(voltages.settings)
        k.windings = voltages.text
        k.swept_voltages = list(voltages.swept)
    k.require = list(require)
    k.front = front
    k.build, texts = winding
    _set_material(k, material)
    k.cores = _catalogues(cores)
    count = _candidates(candidates)
    k.texts = list(texts) + ([("candidates", str(count))] if count > 0 else [])
    k.jobs = jobs
    return k


def tell(notes):
    """The notes of a run, each a trafo.DesignNote warning pointing at the caller's call."""
    for note in notes:
        warnings.warn(note, DesignNote, stacklevel=3)
