"""trafo.rectifier: the steady state of a full-wave rectifier into a smoothing capacitor, as the
windings' design works it out for a rectified secondary."""

from . import _core
from ._errors import checked_value, raise_stop

# Which figures must be above 0 and which may be 0.
_POSITIVE = ("Rs", "C", "Idc", "f")


def rectifier(E, Rs, Vd, C, Idc, f):
    """The periodic state of a capacitor-input full-wave rectifier (a bridge, or two diodes on a
    centre-tapped winding: give the values of one conducting path).

    The EMF sqrt(2)·E·sin(2π f t) (E rms, V) behind the path's series resistance Rs (Ω), ideal
    diodes of forward voltage Vd (V, the path's: two diodes of a bridge, one of a centre tap),
    conducting on both half periods into the capacitor C (F), which feeds the constant DC
    current Idc (A); f the mains frequency (Hz).

    Returns a dict: Udc the mean DC voltage (V), I_rms and I_peak the rms and peak of the current
    the EMF delivers (A), ripple the peak-to-peak capacitor voltage (V), conduction_angle the
    degrees of each half period the diodes conduct (of 180), P_source the mean power the EMF
    delivers (W), conducts (False where the EMF's peak does not exceed Vd, every figure 0) and
    continuous (the current never falls to 0). Udc <= 0 says the winding cannot feed the load.

        trafo.rectifier(E=11.3, Rs=0.5, Vd=1.8, C=4700e-6, Idc=1, f=50)["Udc"]   # about 12 V

    Rs, C, Idc or f not above 0, or E or Vd below 0, is a ValueError; a figure beyond trafo's
    number range raises trafo.DesignStop.
    """
    given = dict(E=E, Rs=Rs, Vd=Vd, C=C, Idc=Idc, f=f)
    values = {name: checked_value(name, value) for name, value in given.items()}
    for name, value in values.items():
        if name in _POSITIVE and not value > 0:
            raise ValueError(f"rectifier: {name} = {value!r} is not above 0")
        if value < 0:
            raise ValueError(f"rectifier: {name} = {value!r} is below 0")
    state, stop = _core.rectifier(**values)
    if stop:
        raise_stop(stop)
    return state
