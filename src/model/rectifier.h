// The steady state of a full-wave rectifier with a smoothing capacitor (capacitor input), fed by a
// transformer's secondary winding: what DC voltage a winding's EMF gives at the rated DC current,
// and how much rms current the winding then carries.
//
// The model, the same for a bridge and for two diodes on a centre-tapped winding (the caller passes
// the values of one conducting path):
//   - the EMF e(t) = sqrt(2) E sin(2 pi f t) behind the series resistance Rs of the path (the
//     windings referred to the secondary; their leakage inductance is left out);
//   - ideal diodes with the constant forward voltage Vd of the path (two diodes of a bridge, one of
//     a centre tap), conducting on both half periods, so that the capacitor sees |e(t)|;
//   - a capacitor C feeding a constant DC current Idc (the load as a current sink).
// While the diodes conduct, i = (|e| - Vd - v)/Rs > 0 and C dv/dt = i - Idc; otherwise i = 0 and
// C dv/dt = -Idc. The state is the periodic one, of period 1/(2f).
//
// Where the load takes more than the winding can give, the current sink pulls the capacitor's mean
// voltage to 0 or below: Udc <= 0 says that the winding cannot feed the load (the model, which
// then lets the bridge conduct on one path only, is out of its range there).
#pragma once

#include "support/real.h"

namespace trafo {

struct RectifierCircuit {
  Real E;    // rms of the sine EMF, V (0 or more)
  Real Rs;   // series resistance of the conducting path, ohm (> 0)
  Real Vd;   // forward voltage of the diodes in the path, V (0 or more)
  Real C;    // smoothing capacitor, F (> 0)
  Real Idc;  // DC load current, A (> 0)
  Real f;    // mains frequency, Hz (> 0)
};

struct RectifierState {
  Real Udc;                 // mean capacitor (DC output) voltage, V
  Real I_rms;               // rms over a whole period of the current the EMF delivers (the pulses
                            // of both half periods), A
  Real I_peak;              // peak of that current, A
  Real ripple;              // peak-to-peak capacitor voltage, V
  Real conduction_angle;    // degrees of each half period (of 180) the diodes conduct
  Real P_source;            // mean power the EMF delivers, W, worked out from e(t) i(t) itself; it
                            // equals Udc*Idc + Vd*Idc + I_rms^2*Rs up to rounding
  bool conducts = false;    // false where the EMF's peak does not exceed Vd: every figure is 0
  bool continuous = false;  // the current never falls to 0 (conduction_angle = 180)
};

// The periodic state of the circuit, worked out in closed form (see rectifier.cpp). Stops with
// kStopInvalidOperation where Rs, C, Idc or f is not positive, or E or Vd is negative.
RectifierState SolveRectifier(const RectifierCircuit& c);

// The EMF's rms E (V) for which the circuit's mean DC voltage is Udc (V, > 0), the circuit's own E
// being ignored: a bracketed root of Udc(E), which rises with E. Stops as SolveRectifier does, and
// with kStopInvalidOperation where Udc is not positive.
Real EmfForDc(const RectifierCircuit& c, Real Udc);

}  // namespace trafo
