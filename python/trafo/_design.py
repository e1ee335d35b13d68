"""One design: trafo.design(problem, ...) and the trafo.Design it returns."""

import builtins
import codecs
import textwrap

from . import _core
from ._errors import DesignStop, choice, requirements, winding_settings
from ._keywords import run_keywords, tell
from ._problem import Problem
from ._voltages import voltage_keywords

_SEARCHES = {name: name for name in _core.SEARCHES.split(", ")}


class Design:
    """A design of a problem, as trafo-batch computes it, bit for bit.

    Every field of a row of trafo-batch's CSV is an attribute, under the same name, with the same
    value: the problem's values (Ko ... F, b_lo ... z_hi), ``type``, ``criterion``, ``search``,
    the point ``b``, ``j``, ``x``, ``y``, ``z``, the quantities computed there (``t`` overheat in
    °C, ``obj`` the criterion, Ves in kg/(V·A) or Vmin, ``am``, ``bm``, ``cok`` in m, ``kpd`` the
    efficiency as a fraction, ``s`` in m², ``pc``, ``pk`` in W, ``lw`` in m, ``gk``, ``gc`` in
    kg), ``evaluations`` and whatever further fields trafo-batch writes (the design summary's
    flags among them, and the windings' fields ``U1`` ... ``fits``, None without voltages). See
    the README's table of the fields for their meanings and units.

    Attributes:
        problem: the Problem designed (with material=, the problem with the material's figures).
        point: (b, j, x, y, z).
        windings: the windings' fields by name, or None for a design without voltages.
        secondaries: the figures of each secondary under the names they share (U, N, I, wire,
            regulation, U_load, load, form_factor ...), one dict each in the windings' order;
            None without voltages.
        candidates: with cores= and candidates=N, the designs on the next N cores that hold, the
            best first, each a Design of its own (the rows trafo.sweep gives after the chosen
            core's); otherwise ().
    """

    __slots__ = ("_record", "_fields", "problem", "candidates", "secondaries")

    def __init__(self, record, problem, candidates=()):
        self._record = record
        self._fields = record.fields
        self.secondaries = record.secondaries
        self.problem = problem
        self.candidates = tuple(candidates)

    def __reduce__(self):
        # pickle, copy and deepcopy keep what a Design shows: its fields, its problem, both forms
        # of its report and its candidates, without the computation behind them.
        return (_kept_design, (dict(self._fields), self.problem, self._record.report_text(),
                               self._record.report_cp866(), self.candidates, self.secondaries))

    def __getattr__(self, name):
        try:
            return object.__getattribute__(self, "_fields")[name]
        except KeyError:
            raise AttributeError(f"'Design' has no field {name!r}") from None

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._fields))

    @property
    def point(self):
        """The design variables (b, j, x, y, z)."""
        f = self._fields
        return (f["b"], f["j"], f["x"], f["y"], f["z"])

    @property
    def windings(self):
        """What to wind and what it gives, as trafo-batch's fields {names} (wire1 and wire2 a str:
        "0.63", "3x1.25"), and with further secondaries their fields U3 ... after them; None
        without voltages."""
        f = self._fields
        if f["U1"] is None:
            return None
        numbered = list(f)[len(_core.FIELDS):]
        return {name: f[name] for name in [*_core.WINDING_FIELDS, *numbered]}

    def to_dict(self):
        """Every field by name, in the order of trafo-batch's CSV columns (a JSON object of
        trafo-batch has the same names and values; None is its null)."""
        return dict(self._fields)

    def report(self, encoding=None):
        """trafo's report of the design: two heading lines naming the type and criterion, then b,
        j, x, y, z, t, the criterion, am, bm, cok, kpd in per cent, s, pc, pk, lw, gk, gc.

        Without an encoding, the text as trafo-batch writes it in a UTF-8 terminal (str, LF line
        ends), followed by the warnings of trafo's closing screen when the design breaks t_max,
        runs outside Fn...Fv or lies on a bound of the box, and by the windings where the design
        has voltages. With encoding="cp866", the exact bytes of trafo's report file (code page
        866, CR LF), as trafo-batch --encoding cp866 gives them (without warnings or windings).
        """
        if encoding is None:
            return self._record.report_text()
        if not isinstance(encoding, str):
            raise TypeError(f"encoding must be a str or None, not {type(encoding).__name__}")
        try:
            known = codecs.lookup(encoding).name
        except LookupError:
            known = None
        if known != "cp866":
            raise ValueError(f"encoding: {encoding!r} is not a report encoding (None for the text, "
                             "'cp866' for the bytes of trafo's report file)")
        return self._record.report_cp866()

    def __repr__(self):
        f = self._fields
        shown = ", ".join(f"{name}={f[name]!r}" for name in
                          ("type", "criterion", "search", "b", "j", "x", "y", "z", "t", "obj"))
        return f"Design({shown})"


class _KeptRecord:
    """The record of a Design made again from pickle or a copy: what it computed."""

    __slots__ = ("fields", "secondaries", "_text", "_cp866")

    def __init__(self, fields, text, cp866, secondaries):
        self.fields = fields
        self.secondaries = secondaries
        self._text = text
        self._cp866 = cp866

    def report_text(self):
        return self._text

    def report_cp866(self):
        return self._cp866


def _kept_design(fields, problem, text, cp866, candidates=(), secondaries=None):
    return Design(_KeptRecord(fields, text, cp866, secondaries), problem, candidates)


def _stop(record):
    code, line = record.stop
    return DesignStop(code, _core.stop_meaning(code), line)


def design(problem, type="shell", criterion="mass", search="legacy", voltages=None, require=None,
           *, thermal="model", material=None, cores=None, candidates=0, **build):
    """Designs a transformer for a problem: the design trafo-batch gives, bit for bit.

    Arguments:
        problem: a trafo.Problem (trafo.read_data_file or trafo.Problem(...)).
        type: "shell" (shell-type, armoured core) or "toroid".
        criterion: "mass" (minimum specific mass Ves) or "volume" (minimum specific volume Vmin).
        search: "legacy", trafo's nine pattern searches (the design trafo itself computes), or
            "thorough", the design with the least criterion among the designs of the box that
            meet the allowed overheat.
        voltages: (U1, U2), primary and secondary rms voltage in V: the design's windings are
            designed too (Design.windings), as trafo-batch --voltages U1:U2 designs them. A
            design whose windings stop (a voltage of 0, a negative one, a resistive drop that
            leaves no voltage for U2) raises trafo.DesignStop as a design that stops.
            Several secondaries and rectifier loads, as --voltages U1:W,W... takes them: the
            text "230:12@2,2x9@1,15dc@0.5/bridge", or a list of U1 and one item per
            secondary, [230, (12, 2), ("2x9", 1), (15, 0.5, "bridge")]: (U, I) an ac winding
            (rms V, A), ("2xU", I) a centre-tapped one (U each half), (U, I, load) with load
            "ac", "bridge" or "centre-tap" a rectifier into a capacitor (U and I its DC output),
            or the secondary's text "12@2". The overall power then follows from the windings
            and replaces the problem's Pg (a trafo.DesignNote says so); Design.secondaries
            gives each secondary's figures. A text the windings' reader refuses is a ValueError
            naming the part at fault; a list of another shape a TypeError.
        require: requirements of the thorough search, as trafo-batch's --require takes them: a
            str "kpd>=0.9" or a list of them (["kpd>=0.9", "am<=0.02"]). NAME is one of
            {design}
            (pk_share the copper loss over the power, pk/Pg); with voltages also one of
            {windings}
            (regulation the as-built voltage regulation). The design is the least
            criterion among those that meet them all; where none does, the one that misses them
            least, with fields["constraints_met"] False.
        thermal: the law of the overheat as built (t_built), as trafo-batch's --thermal:
            "model" (the model's own) or "surface", 450 (P/A)^0.826 over the wound
            transformer's outer surface.
        material: a core material, a name of trafo.materials() ("M400-50A") or one of its dicts:
            its loss law, density and stacking factor replace the problem's, and b_hi is capped
            at its highest working induction, as trafo-batch's --material does.
        cores: core catalogues, as trafo-batch's --cores takes them: "ei", "toroid", a CSV file,
            or a list of them; needs voltages. Each core of the type is designed as built and
            the design is the lightest (or smallest) that holds, with its fields core,
            outer_length ... mass_built, core_holds and core_fails (trafo.cores lists them).
        candidates: with cores, also the designs on the next N cores that hold, as
            trafo-batch's --candidates N gives them: Design.candidates, the best first.
        former_wall, end_margin, layer_insulation, winding_insulation, outer_wrap (mm),
            hole_share, hole_min (mm), wire_grade: the build's allowances, as trafo-batch's
            --set NAME=VALUE.

    Returns a trafo.Design. A design that stops raises trafo.DesignStop with trafo's stop code
    (200 division by zero, 201 more turns than a winding can have, 205 out of range, 207 a square
    root or logarithm of a bad number); a bad argument raises TypeError or ValueError naming it.
    What trafo-batch notes on standard error about the design (a catalogue's choice: what it
    costs beside the free design, the smaller core that fails; the summary line "1 of 1 designs
    lie on a bound of the box") comes as trafo.DesignNote warnings.

    The calculation runs in C++ without Python's lock (other Python threads go on meanwhile);
    Ctrl-C ends it at once with KeyboardInterrupt.
    """
    if not isinstance(problem, Problem):
        raise TypeError(f"problem must be a trafo.Problem, not {builtins.type(problem).__name__}")
    keywords = run_keywords(
        [problem], [choice("type", type, _core.TYPES)],
        [choice("criterion", criterion, _core.CRITERIA)], choice("search", search, _SEARCHES),
        voltages=voltage_keywords(voltages), require=requirements(require),
        winding=winding_settings(thermal, build), material=material, cores=cores,
        candidates=candidates)
    records, notes = _core.design(keywords)
    tell(notes)
    first = records[0]
    if first.stop is not None:
        raise _stop(first)
    # The problem as designed: the material's figures in place of the problem's own.
    designed = problem if tuple(first.values) == problem._values else Problem._make(
        first.values, problem.file)
    return Design(first, designed, [Design(r, designed) for r in records[1:]])


def _with_names(doc, **names):
    """A docstring with its {placeholders} replaced by lists of names, wrapped again."""
    lines = [line.strip() for line in doc.format(**{k: ", ".join(v) for k, v in names.items()})
             .splitlines()]
    return textwrap.fill(" ".join(lines), width=96, subsequent_indent=" " * 8)


Design.windings.__doc__ = _with_names(Design.windings.__doc__, names=_core.WINDING_FIELDS)
design.__doc__ = design.__doc__.format(
    **{key: textwrap.fill(names, width=80, initial_indent=" " * 12, subsequent_indent=" " * 12)[12:]
       for key, names in zip(("design", "windings"), _core.REQUIRABLE)})
