"""trafo.rectifier against a time-stepped integration of the same circuit, and against the
rules of thumb of mains power supplies."""

import math

import pytest

import trafo


def integrated(E, Rs, Vd, C, Idc, f, steps=4000, settle=1000):
    """The periodic state of the rectifier by RK4 time-stepping: the EMF sqrt(2) E |sin wt|
    behind Rs and the diodes' drop Vd charges C, which Idc discharges. Half periods from a
    charged capacitor until the voltage at a half period's start settles, then one measured."""
    w = 2 * math.pi * f
    peak = math.sqrt(2) * E
    h = 0.5 / f / steps

    def current(t, v):
        return max(0.0, (peak * abs(math.sin(w * t)) - Vd - v) / Rs)

    def slope(t, v):
        return (current(t, v) - Idc) / C

    def half_period(v, samples=None):
        t = 0.0
        for _ in range(steps):
            k1 = slope(t, v)
            k2 = slope(t + h / 2, v + h / 2 * k1)
            k3 = slope(t + h / 2, v + h / 2 * k2)
            k4 = slope(t + h, v + h * k3)
            v += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
            t += h
            if samples is not None:
                samples.append((t, v, current(t, v)))
        return v

    v = peak - Vd
    for _ in range(settle):
        start, v = v, half_period(v)
        if abs(v - start) < 1e-12 * peak:
            break
    else:
        raise AssertionError("the integration did not settle")
    samples = []
    half_period(v, samples)
    u = [s[1] for s in samples]
    i = [s[2] for s in samples]
    return dict(Udc=sum(u) / steps, I_rms=math.sqrt(sum(x * x for x in i) / steps),
                I_peak=max(i), ripple=max(u) - min(u),
                conduction_angle=180 * sum(x > 0 for x in i) / steps,
                P_source=sum(peak * abs(math.sin(w * t)) * x for t, _, x in samples) / steps)


CIRCUITS = [  # E (V rms), Rs (ohm), Vd (V), C (F), Idc (A), f (Hz)
    (11.4, 0.5, 1.8, 4700e-6, 1.0, 50),  # a bridge for 12 V 1 A
    (5.1, 0.15, 0.9, 10000e-6, 2.0, 50),  # a centre tap for 5 V 2 A
    (20.0, 2.0, 1.4, 220e-6, 0.3, 60),  # a small capacitor: ripple of a third of the volts
    (30.0, 5.0, 1.4, 1000e-6, 0.5, 400),  # a long time constant over the half period
]


@pytest.mark.parametrize("E, Rs, Vd, C, Idc, f", CIRCUITS)
def test_the_solution_is_the_circuits_periodic_state(E, Rs, Vd, C, Idc, f):
    solved = trafo.rectifier(E, Rs, Vd, C, Idc, f)
    stepped = integrated(E, Rs, Vd, C, Idc, f)
    for name, value in stepped.items():
        assert solved[name] == pytest.approx(value, rel=0.01), name
    assert solved["conducts"] is True and solved["continuous"] is False
    # The source's power goes into the load, the diodes and the resistance.
    assert solved["P_source"] == pytest.approx(
        (solved["Udc"] + Vd) * Idc + solved["I_rms"] ** 2 * Rs, rel=1e-6)


def emf_for(Udc, **circuit):
    """The EMF (V rms) that gives Udc, by bisection: Udc rises with E."""
    low, high = 0.0, 10 * Udc
    for _ in range(60):
        middle = (low + high) / 2
        low, high = (middle, high) if trafo.rectifier(middle, **circuit)["Udc"] < Udc else (
            low, middle)
    return (low + high) / 2


def test_the_rules_of_thumb_of_a_mains_supply():
    # A bridge for 12 V 1 A DC from 4700 uF: some 11.3 V rms at 1.85 A rms, about 21 V*A.
    bridge = dict(Rs=0.5, Vd=2 * 0.9, C=4700e-6, Idc=1.0, f=50)
    E = emf_for(12, **bridge)
    I = trafo.rectifier(E, **bridge)["I_rms"]
    print(f"bridge 12 V 1 A: E {E:.3f} V, I {I:.3f} A, {E * I:.2f} V*A")
    assert 11.2 <= E <= 11.45 and 1.8 <= I <= 1.9 and 20 <= E * I <= 21.5
    # A centre tap for 5 V 2 A DC: each half some 5.1 V rms; a half carries the pulses of one
    # half period, the whole current's rms over sqrt(2).
    centre = dict(Rs=0.15, Vd=0.9, C=10000e-6, Idc=2.0, f=50)
    E = emf_for(5, **centre)
    I_half = trafo.rectifier(E, **centre)["I_rms"] / math.sqrt(2)
    print(f"centre tap 5 V 2 A: E 2 x {E:.3f} V, I {I_half:.3f} A a half")
    assert 5.0 <= E <= 5.3 and 2.3 <= I_half <= 2.6


@pytest.mark.parametrize("arguments, error, words", [
    (dict(Rs=0), ValueError, "rectifier: Rs = 0.0 is not above 0"),
    (dict(C=-1e-3), ValueError, "rectifier: C = -0.001 is not above 0"),
    (dict(E=-1), ValueError, "rectifier: E = -1.0 is below 0"),
    (dict(f=float("inf")), ValueError, "f = inf lies beyond trafo's number range"),
    (dict(Idc="1"), TypeError, "Idc must be a number, not str"),
])
def test_bad_circuits_name_the_figure(arguments, error, words):
    circuit = dict(E=11.4, Rs=0.5, Vd=1.8, C=4700e-6, Idc=1.0, f=50) | arguments
    with pytest.raises(error, match=words.replace(".", r"\.")):
        trafo.rectifier(**circuit)


def test_an_emf_below_the_diodes_drop_gives_nothing():
    state = trafo.rectifier(1.0, 0.5, 1.8, 4700e-6, 1.0, 50)
    assert state["conducts"] is False and state["Udc"] == state["I_rms"] == 0
