"""Core catalogues and core materials: trafo.cores(name) and trafo.materials(), as trafo-batch's
--cores and --material read them."""

from . import _core
from ._keywords import tell


def cores(name="ei"):
    """The cores of a catalogue: a shipped one ("ei": waste-less EI laminations EI 28 to EI 240
    at the stacks a, 1.5a and 2a; "toroid": tape-wound rings of 20 to 280 mm, the hole half or
    0.6 of the outer diameter) or a CSV file of
    one's own (doc/catalogues.md gives the format). A list of dicts: name, kind ("shell" or
    "toroid"), the sizes in mm (tongue, stack, window_width, window_height; or outer, inner,
    height), mass and price (None where the table has none). A faulty table raises ValueError
    naming its file and line, as does one beyond the limits of a table (64 MiB, lines of
    64 KiB, 4,000,000 cells). A shipped catalogue's name reads the shipped catalogue even where
    a file of that name lies in the working folder, and says so in a trafo.DesignNote warning:
    "./ei" names the file. Ctrl-C ends the read (a FIFO that waits) with KeyboardInterrupt."""
    if not isinstance(name, str):
        raise TypeError(f"name must be a str, not {type(name).__name__}")
    cores, notes = _core.cores(name)
    tell(notes)
    return cores


def materials(*files):
    """The core materials: those of the users' CSV tables `files` first, then the shipped ones
    (non-oriented steels M270-35A ... M800-50A, grain-oriented M130-30S and M111-30P, NO20 for
    400 Hz, amorphous-Fe, nanocrystalline-Fe, ferrite-MnZn). A list of dicts: name, the loss law
    P1, B1, F1, AF, Fn, Fv, GMH, GMK, gc_density, Kc, and b_max, the highest working induction;
    loss_type ("typical", "maximum" or ""), building_factor (multiplies P1) and curve, the
    magnetising curve as (B, H) pairs of peak T and peak A/m at 50 Hz (empty: none).
    A faulty table raises ValueError naming its file and line, the column too for a figure
    outside the physics (Kc above 1, an induction above 2.5 T, Fv not above Fn: see
    doc/catalogues.md)."""
    for f in files:
        if not isinstance(f, str):
            raise TypeError(f"a materials file must be a str, not {type(f).__name__}")
    return _core.materials(list(files))
