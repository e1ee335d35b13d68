// The rectifier's periodic state in closed form.
//
// Angles are theta = w t (w = 2 pi f), within a half period u in [0, pi] where |e| = Em sin u
// (Em = sqrt(2) E). With tau = w Rs C, the conducting path obeys
//   tau dv/du = Em sin u - (Vd + Rs Idc) - v,
// a linear equation whose solution is a sine lagging by phi = atan(tau) plus a decaying
// exponential. Written for the current i = Idc + w C dv/du, from a start us where it is i_s:
//   i(u) = Idc + b cos(u - phi) - K exp(-(u - us)/tau),   b = w C Em cos(phi),
//   K = Idc + b cos(us - phi) - i_s,
// and the capacitor's voltage follows as v = Em sin u - Vd - Rs i. The current is written out
// rather than taken as the difference (|e| - Vd - v)/Rs, which cancels away when Rs C is small;
// the exponential only underflows to 0 there. Off, v falls by s = Idc/(w C) per radian.
//
// The current on one piece of sine rises to one peak and then falls: di/du = 0 where
// b tau sin(u - phi) exp((u - us)/tau) = K, whose left side rises on (0, pi). So each root below
// is found on one monotone branch, by Newton's steps kept inside a bracket.
//
// Continuous conduction: the periodic solution of the linear equation over a half period has its
// least current at u = 0 (the kink of |sin|), i(0) = Idc - b cos(phi) coth(pi/(2 tau)); where that
// is 0 or more, it is the state.
// Otherwise the current flows in pulses. From a start theta0 (i = 0 and rising, which needs
// Idc + w C Em cos(theta0) > 0, so theta0 < acos(-s/Em)) the pulse runs to the zero of i, and v
// then falls linearly to theta0 + pi, where the next pulse starts: it starts there and not earlier,
// since the rectified sine is concave and rises faster than v at theta0. The periodic pulse ends
// within its half period (where it ends, cos u <= -s/Em < cos theta0, so u > theta0); a trial start
// of the search whose pulse would still flow at u = pi (v below -Vd) is followed on into the next
// half period, so that its charge is right all the same. The state is periodic when
// the pulse's charge is the load's, Q(theta0) = pi Idc (in A rad): Q - pi Idc is positive at
// theta0 = 0 (the path from v = -Vd ends above it) and -pi Idc at the last start, and falls in
// between with the slope -(Idc + w C Em cos theta0)(1 - exp(-length/tau)): its root is found by
// Newton's steps inside that bracket, in 5 to 12 pulses for the usual circuits.
// The figures are then the integrals of the pieces in closed form: the charge, the mean voltage,
// the mean square current and the mean power Em sin u * i, from which the balance
// P = Udc Idc + Vd Idc + Rs I_rms^2 follows as a check of its own. The ripple is the span of v
// between the points where i = Idc (v's turning points) and the pulses' ends, the voltage at the
// start of the next pulse being that at the start of this one.
#include "model/rectifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "support/stop.h"

namespace trafo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAngleTolerance = 1e-14;  // rad: the roots of one pulse
constexpr double kStartTolerance = 1e-13;  // rad: the start of the periodic pulse
constexpr int kMaxIterations = 200;        // a bound only: the searches end in a few dozen

// The constants of the conducting path, in the unit of angle.
struct Path {
  double Em, Vd, Rs, Idc;
  double wC;   // w C, S
  double tau;  // w Rs C
  double phi, cos_phi;
  double b;  // amplitude of the capacitor's sine current, A
  double s;  // fall of v per radian while off, V
};

// One conducting piece of a half period, u in [us, ue].
struct Piece {
  double us = 0, ue = 0;
  double K = 0;  // the exponential's amplitude at us, A
};

// The current at u and its first two derivatives, A, A/rad, A/rad^2.
struct Sample {
  double i, di, d2i;
};

Sample At(const Path& p, const Piece& q, double u) {
  const double decay = q.K * std::exp(-(u - q.us) / p.tau);
  const double c = std::cos(u - p.phi), s = std::sin(u - p.phi);
  return {p.Idc + p.b * c - decay, -p.b * s + decay / p.tau, -p.b * c - decay / (p.tau * p.tau)};
}
double Current(const Path& p, const Piece& q, double u) {
  return At(p, q, u).i;
}
double Voltage(const Path& p, const Piece& q, double u) {
  return p.Em * std::sin(u) - p.Vd - p.Rs * Current(p, q, u);
}

// The piece of current i_s at us that runs to ue.
Piece PieceFrom(const Path& p, double us, double ue, double i_s) {
  return {us, ue, p.Idc + p.b * std::cos(us - p.phi) - i_s};
}

// A function's value and slope at a point.
struct Value {
  double g, dg;
};

// A root of g (which gives a Value) on [lo, hi], where it is g_lo and g_hi, to tolerance tol:
// Newton's steps from guess (the middle where guess lies outside), kept inside the bracket, a
// bisection where a step would leave it or not halve it (the safeguarded Newton of Numerical
// Recipes, 9.4). Where g does not change sign, the end of the smaller |g|.
template <class G>
double SafeRoot(G g, double lo, double hi, double g_lo, double g_hi, double guess, double tol) {
  if (g_lo == 0) return lo;
  if (g_hi == 0) return hi;
  if ((g_lo < 0) == (g_hi < 0)) return std::fabs(g_lo) < std::fabs(g_hi) ? lo : hi;
  double xn = g_lo < 0 ? lo : hi;  // g < 0 here
  double xp = g_lo < 0 ? hi : lo;  // g > 0 here
  double x = guess > std::min(lo, hi) && guess < std::max(lo, hi) ? guess : 0.5 * (lo + hi);
  double dx = std::fabs(hi - lo), dx_old = dx;
  Value v = g(x);
  for (int k = 0; k < kMaxIterations && v.g != 0; ++k) {
    (v.g < 0 ? xn : xp) = x;
    const bool leaves = ((x - xp) * v.dg - v.g) * ((x - xn) * v.dg - v.g) > 0;
    dx_old = dx;
    if (leaves || std::fabs(2 * v.g) > std::fabs(dx_old * v.dg)) {
      dx = 0.5 * (xp - xn);
      x = xn + dx;
    } else {
      dx = v.g / v.dg;
      x -= dx;
    }
    if (std::fabs(dx) < tol) break;
    v = g(x);
  }
  return x;
}

// Where the piece's current peaks, its slope at us being di_s; guess: near where it may.
double PeakAt(const Path& p, const Piece& q, double di_s, double guess) {
  if (di_s <= 0) return q.us;
  const double di_e = At(p, q, q.ue).di;
  if (di_e >= 0) return q.ue;
  const auto slope = [&](double u) {
    const Sample a = At(p, q, u);
    return Value{a.di, a.d2i};
  };
  return SafeRoot(slope, q.us, q.ue, di_s, di_e, guess, kAngleTolerance);
}

// Where the current falls to level on [from, q.ue], from q's peak on: from where it is not above
// level there, q.ue where it stays above.
double FallTo(const Path& p, const Piece& q, double from, double level, double guess) {
  const double g_from = Current(p, q, from) - level;
  if (!(g_from > 0)) return from;
  const double g_end = Current(p, q, q.ue) - level;
  if (g_end > 0) return q.ue;
  const auto excess = [&](double u) {
    const Sample a = At(p, q, u);
    return Value{a.i - level, a.di};
  };
  return SafeRoot(excess, from, q.ue, g_from, g_end, guess, kAngleTolerance);
}

// The pulse of current from theta0: one piece, two where it runs on past the sine's zero.
struct Pulse {
  Piece piece[2];
  double peak[2] = {};  // where each piece's current peaks
  int pieces = 0;
};

// Where the last pulse's current peaked (after its start) and ended, rad: the guesses of the next.
struct Guess {
  double rise = -1, end = -1;
};

Pulse PulseFrom(const Path& p, double theta0, Guess& guess) {
  Pulse pulse;
  const double rise = p.Idc + p.wC * p.Em * std::cos(theta0);  // tau di/du at theta0
  if (!(rise > 0)) return pulse;                               // the current cannot rise
  Piece first = PieceFrom(p, theta0, kPi, 0);
  pulse.pieces = 1;
  const double tail = Current(p, first, kPi);
  const double peak = PeakAt(p, first, rise / p.tau, theta0 + guess.rise);
  first.ue = FallTo(p, first, peak, 0, guess.end);
  guess = {peak - theta0, first.ue};
  pulse.piece[0] = first;
  pulse.peak[0] = peak;
  if (!(tail > 0)) return pulse;
  Piece next = PieceFrom(p, 0, theta0, tail);  // the next half period, to theta0 + pi
  pulse.peak[1] = PeakAt(p, next, At(p, next, 0).di, -1);
  next.ue = FallTo(p, next, pulse.peak[1], 0, -1);
  pulse.piece[1] = next;
  pulse.pieces = 2;
  return pulse;
}

// The integrals of one piece over [us, ue], u in rad.
struct PieceIntegrals {
  double length;  // rad
  double charge;  // of i, A rad
  double square;  // of i^2, A^2 rad
  double power;   // of Em sin(u) i, W rad
  double v;       // of v, V rad
};

PieceIntegrals Integrate(const Path& p, const Piece& q) {
  const double tau = p.tau, a = p.Idc, b = p.b, K = q.K;
  const double us = q.us, ue = q.ue, d = ue - us;
  const double cs = std::cos(us - p.phi), ce = std::cos(ue - p.phi);
  const double ss = std::sin(us - p.phi), se = std::sin(ue - p.phi);
  const double g = std::exp(-d / tau);      // the decay at ue
  const double e1 = -std::expm1(-d / tau);  // 1 - g
  const double e2 = -std::expm1(-2 * d / tau);
  const double lag = tau / (1 + tau * tau);
  // Of cos(u - phi), cos^2, the decay, its square and their product.
  const double ic = se - ss;
  const double icc = d / 2 + (std::sin(2 * (ue - p.phi)) - std::sin(2 * (us - p.phi))) / 4;
  const double ig = tau * e1;
  const double igg = tau / 2 * e2;
  const double icg = lag * (g * (tau * se - ce) - (tau * ss - cs));
  // Of sin u times each of 1, cos(u - phi) and the decay.
  const double is = std::cos(us) - std::cos(ue);
  const double isc =
      ((std::cos(2 * us - p.phi) - std::cos(2 * ue - p.phi)) / 2 + d * std::sin(p.phi)) / 2;
  const double isg =
      lag * ((std::sin(us) + tau * std::cos(us)) - g * (std::sin(ue) + tau * std::cos(ue)));
  PieceIntegrals r;
  r.length = d;
  r.charge = a * d + b * ic - K * ig;
  r.square =
      a * a * d + 2 * a * b * ic + b * b * icc - 2 * a * K * ig - 2 * b * K * icg + K * K * igg;
  r.power = p.Em * (a * is + b * isc - K * isg);
  r.v = p.Em * is - p.Vd * d - p.Rs * r.charge;
  return r;
}

// The pulse's charge, A rad: Integrate's first integral alone, for the search of the start.
double PulseCharge(const Path& p, const Pulse& pulse) {
  double charge = 0;
  for (int k = 0; k < pulse.pieces; ++k) {
    const Piece& q = pulse.piece[k];
    const double d = q.ue - q.us;
    const double ic = std::sin(q.ue - p.phi) - std::sin(q.us - p.phi);
    charge += p.Idc * d + p.b * ic + q.K * p.tau * std::expm1(-d / p.tau);
  }
  return charge;
}

// Brent's root of f on [a, b], f(a) = fa and f(b) = fb of opposite signs, to tolerance tol (R. P.
// Brent, Algorithms for Minimization without Derivatives, 1973, chapter 4).
template <class F>
double BrentRoot(F f, double a, double b, double fa, double fb, double tol) {
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  double c = b, fc = fb, d = b - a, e = d;
  for (int k = 0; k < kMaxIterations; ++k) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b, b = c, c = a;
      fa = fb, fb = fc, fc = fa;
    }
    const double tol1 = 2 * kEps * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant where two points coincide.
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
    fb = f(b);
  }
  return b;
}

Path PathOf(const RectifierCircuit& c) {
  Path p;
  p.Em = std::sqrt(2.0) * c.E.value;
  p.Vd = c.Vd.value;
  p.Rs = c.Rs.value;
  p.Idc = c.Idc.value;
  p.wC = 2 * kPi * c.f.value * c.C.value;
  p.tau = p.wC * p.Rs;
  p.phi = std::atan(p.tau);
  p.cos_phi = 1 / std::sqrt(1 + p.tau * p.tau);
  p.b = p.wC * p.Em * p.cos_phi;
  p.s = p.Idc / p.wC;
  return p;
}

void CheckCircuit(const RectifierCircuit& c) {
  const bool positive = c.Rs.value > 0 && c.C.value > 0 && c.Idc.value > 0 && c.f.value > 0;
  if (!positive || !(c.E.value >= 0) || !(c.Vd.value >= 0)) RaiseStop(kStopInvalidOperation);
}

// The figures of the state whose conduction is pulse, v falling linearly after it to the period's
// end.
RectifierState Figures(const Path& p, const Pulse& pulse) {
  double length = 0, square = 0, power = 0, v = 0, peak = 0;
  double v_min = std::numeric_limits<double>::infinity(), v_max = -v_min;
  const auto see = [&](double x) { v_min = std::min(v_min, x), v_max = std::max(v_max, x); };
  for (int k = 0; k < pulse.pieces; ++k) {
    const Piece& q = pulse.piece[k];
    const PieceIntegrals r = Integrate(p, q);
    length += r.length, square += r.square, power += r.power, v += r.v;
    const double um = pulse.peak[k], i_m = Current(p, q, um);
    peak = std::max(peak, i_m);
    see(Voltage(p, q, q.us));
    see(Voltage(p, q, q.ue));
    // v turns where i crosses Idc: on the rising branch and on the falling one.
    const auto excess = [&](double u) {
      const Sample a = At(p, q, u);
      return Value{a.i - p.Idc, a.di};
    };
    const double g_s = Current(p, q, q.us) - p.Idc;
    see(Voltage(p, q, SafeRoot(excess, q.us, um, g_s, i_m - p.Idc, -1, kAngleTolerance)));
    see(Voltage(p, q, FallTo(p, q, um, p.Idc, -1)));
  }
  const double off = kPi - length;
  if (off > 0) {
    const Piece& last = pulse.piece[pulse.pieces - 1];
    const double v_off = Voltage(p, last, last.ue);
    v += off * (v_off - p.s * off / 2);
  }
  RectifierState state;
  state.conducts = true;
  state.Udc = Checked(v / kPi);
  state.I_rms = Checked(std::sqrt(square / kPi));
  state.I_peak = Checked(peak);
  state.ripple = Checked(v_max - v_min);
  state.conduction_angle = Checked(std::min(length, kPi) * (180 / kPi));
  state.P_source = Checked(power / kPi);
  return state;
}

}  // namespace

RectifierState SolveRectifier(const RectifierCircuit& c) {
  CheckCircuit(c);
  const Path p = PathOf(c);
  if (!(p.Em > p.Vd)) return {};
  // The linear equation's own periodic state, valid where its least current is not negative.
  const double e = std::exp(-kPi / p.tau);
  const double i0 = p.Idc - p.b * p.cos_phi * (1 + e) / -std::expm1(-kPi / p.tau);
  if (i0 >= 0) {
    Pulse pulse;
    pulse.piece[0] = PieceFrom(p, 0, kPi, i0);
    pulse.peak[0] = PeakAt(p, pulse.piece[0], At(p, pulse.piece[0], 0).di, -1);
    pulse.pieces = 1;
    RectifierState state = Figures(p, pulse);
    state.continuous = true;
    return state;
  }
  // The pulse's excess charge and its slope in theta0: the ends' currents being 0, only the
  // exponential's amplitude moves, by -tau di/du(theta0) = -rise, and with it the charge.
  Guess guess;
  const auto excess = [&](double theta0) {
    const Pulse pulse = PulseFrom(p, theta0, guess);
    const double rise = p.Idc + p.wC * p.Em * std::cos(theta0);
    const double length = pulse.pieces > 0 ? pulse.piece[0].ue - theta0 : 0;
    return Value{PulseCharge(p, pulse) - kPi * p.Idc, rise * std::expm1(-length / p.tau)};
  };
  const double last_start = std::acos(-p.s / p.Em);  // s < Em: conduction is not continuous
  // A start where v, falling from the EMF's peak at pi/2 by s per radian, meets the sine.
  const double start = std::asin(std::max(0.0, 1 - kPi * p.s / p.Em));
  const double theta0 =
      SafeRoot(excess, 0, last_start, excess(0).g, -kPi * p.Idc, start, kStartTolerance);
  return Figures(p, PulseFrom(p, theta0, guess));
}

Real EmfForDc(const RectifierCircuit& c, Real Udc) {
  RectifierCircuit trial = c;
  trial.E = 0;
  CheckCircuit(trial);
  if (!(Udc.value > 0)) RaiseStop(kStopInvalidOperation);
  const auto excess = [&](double E) {
    trial.E = Checked(E);
    return SolveRectifier(trial).Udc.value - Udc.value;
  };
  // Without conduction below Vd's peak; Udc stays below the EMF's peak less Vd.
  double lo = c.Vd.value / std::sqrt(2.0), hi = (Udc.value + c.Vd.value) / std::sqrt(2.0);
  double f_lo = -Udc.value, f_hi = excess(hi);
  while (f_hi < 0) {
    lo = hi, f_lo = f_hi;
    hi *= 2;
    f_hi = excess(hi);
  }
  return Checked(BrentRoot(excess, lo, hi, f_lo, f_hi, 1e-12 * hi));
}

}  // namespace trafo
