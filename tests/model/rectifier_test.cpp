// The rectifier's closed-form state against a plain time-stepping integration of the same circuit,
// the power balance of its figures, and the circuits that do not conduct or are not circuits.
#include "model/rectifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/testing/stop_code.h"

namespace trafo {
namespace {

// Checks the solver from several independent sides: its figures against a brute-force integration,
// its powers against each other, and EmfForDc by solving again with the EMF it finds. One table of
// ordinary circuits feeds all of these, so a row added to it must also settle and stay stable
// under the integration's fixed step. Extreme circuits get the balance alone, while idle and
// invalid ones have their own tables. The reason in a row labels its failures.
struct CircuitCase {
  RectifierCircuit c;
  const char* reason;
};

//   E     Rs      Vd   C        Idc  f
const CircuitCase kCircuits[] = {
    {{11.3, 0.5, 1.8, 4700e-6, 1, 50}, "bridge, 12 V 1 A"},
    {{6.5, 0.15, 0.9, 10000e-6, 2, 50}, "centre tap, 5 V 2 A"},
    {{12, 0.002, 1.8, 4700e-6, 1, 50}, "stiff: Rs C of 9.4 us, short tall pulses"},
    {{12, 1, 1.4, 470e-6, 1, 50}, "small C: long pulses"},
    {{12, 1, 1.4, 100e-6, 2, 50}, "continuous conduction"},
    {{24, 1.5, 1.4, 6800e-6, 0.5, 60}, "Rs C beyond the half period, at 60 Hz"},
    {{5, 3, 1.8, 1000e-6, 1, 50}, "the load beyond the winding: the mean voltage below 0"},
};

// The state found by stepping C dv/dt = max(0, (|e| - Vd - v)/Rs) - Idc with classical RK4 from
// v = 0 until one mains period repeats the last to 1e-10, then sampled over a further period.
struct Sampled {
  double Udc, I_rms, I_peak, ripple, conduction_angle;
};

Sampled Simulate(const RectifierCircuit& rc) {
  const double Em = std::sqrt(2.0) * rc.E.value, Vd = rc.Vd.value, Rs = rc.Rs.value;
  const double C = rc.C.value, Idc = rc.Idc.value, w = 2 * std::numbers::pi * rc.f.value;
  // The step must stay well below the shortest Rs C in the table, or the explicit RK4 diverges: at
  // 50 Hz it is 0.5 us, about a nineteenth of the stiff row's 9.4 us.
  constexpr int kSteps = 40000;  // per mains period
  const double dt = 1 / (rc.f.value * kSteps);
  const auto current = [&](double t, double v) {
    // The clamp at 0 is the diodes blocking: no current flows back from the capacitor while v is
    // above |e| - Vd.
    return std::max(0.0, (Em * std::fabs(std::sin(w * t)) - Vd - v) / Rs);
  };
  // With the diodes blocked only Idc is left and v falls linearly, 1 A from 4700 uF at some 213
  // V/s; nothing stops it at 0, so the mean can be negative.
  const auto dv = [&](double t, double v) { return (current(t, v) - Idc) / C; };
  double v = 0, t = 0;
  const auto step = [&] {
    const double k1 = dv(t, v), k2 = dv(t + dt / 2, v + dt / 2 * k1);
    const double k3 = dv(t + dt / 2, v + dt / 2 * k2), k4 = dv(t + dt, v + dt * k3);
    v += dt / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    t += dt;
  };
  for (int period = 0; period < 500; ++period) {
    const double v_start = v;
    for (int k = 0; k < kSteps; ++k) step();
    // The 1 added to |v| keeps the tolerance usable when v at the period's end is near 0.
    if (std::fabs(v - v_start) < 1e-10 * (1 + std::fabs(v))) break;
  }
  double sum_v = 0, sum_i2 = 0, peak = 0, v_min = v, v_max = v;
  int conducting = 0;
  for (int k = 0; k < kSteps; ++k) {
    // Sampling before stepping takes the period's start once and leaves out its end, which is the
    // next period's start.
    const double i = current(t, v);
    sum_v += v, sum_i2 += i * i, peak = std::max(peak, i);
    v_min = std::min(v_min, v), v_max = std::max(v_max, v);
    conducting += i > 0;
    step();
  }
  // The conducting share of the full period, two pulses, equals each pulse's share of its half
  // period, hence 180: 10000 of 40000 samples give 45 degrees.
  return {sum_v / kSteps, std::sqrt(sum_i2 / kSteps), peak, v_max - v_min,
          180.0 * conducting / kSteps};
}

void ExpectWithin(double got, double want, double share, const char* what, const char* reason) {
  // The bound takes |want| because the overloaded circuit's mean voltage is negative, and a
  // negative bound could never be met.
  EXPECT_LE(std::fabs(got - want), share * std::fabs(want))
      << what << " " << got << " against " << want << ": " << reason;
}

TEST(Rectifier, AgreesWithTimeSteppingWithinATenthOfAPercent) {
  for (const CircuitCase& row : kCircuits) {
    const RectifierState s = SolveRectifier(row.c);
    const Sampled ref = Simulate(row.c);
    ASSERT_TRUE(s.conducts) << row.reason;
    ExpectWithin(s.Udc.value, ref.Udc, 1e-3, "Udc", row.reason);
    ExpectWithin(s.I_rms.value, ref.I_rms, 1e-3, "I_rms", row.reason);
    ExpectWithin(s.I_peak.value, ref.I_peak, 1e-3, "I_peak", row.reason);
    ExpectWithin(s.ripple.value, ref.ripple, 1e-3, "ripple", row.reason);
    ExpectWithin(s.conduction_angle.value, ref.conduction_angle, 1e-3, "angle", row.reason);
    // Compared exactly, so the solver has to return 180 itself, not a value close to it, when
    // conduction is continuous.
    EXPECT_EQ(s.continuous, s.conduction_angle.value == 180) << row.reason;
  }
}

TEST(Rectifier, SourcePowerIsLoadDiodesAndResistance) {
  // Kept out of the time stepping: an Rs C of 4.7 ns is far below its 0.5 us step, and one of 5 s
  // lasts 250 mains periods.
  const CircuitCase kExtremes[] = {
      {{12, 1e-6, 1.8, 4700e-6, 1, 50}, "Rs C of 5 ns"},
      {{12, 0.5, 1.8, 1, 1, 50}, "1 F: ripple near 0, a short pulse"},
      {{12, 50, 0, 0.1, 0.01, 50}, "Rs C of 5 s, no diode drop"},
      {{1.3, 0.1, 1.8, 4700e-6, 0.1, 400}, "peak just above Vd"},
  };
  const auto balance = [](const RectifierCircuit& c, const char* reason) {
    const RectifierState s = SolveRectifier(c);
    // Over a settled period the capacitor gains no net charge, so the diodes' mean current is Idc
    // and their loss Vd Idc; the resistance needs the rms current instead.
    const double load = s.Udc.value * c.Idc.value + c.Vd.value * c.Idc.value;
    const double P = load + s.I_rms.value * s.I_rms.value * c.Rs.value;
    EXPECT_NEAR(s.P_source.value, P, 1e-9 * s.P_source.value) << reason;
    // The mean of the pulsating current is Idc, so its peak must lie above that.
    EXPECT_GT(s.I_peak.value, c.Idc.value) << reason;
    EXPECT_GT(s.ripple.value, 0) << reason;
  };
  for (const CircuitCase& row : kCircuits) balance(row.c, row.reason);
  for (const CircuitCase& row : kExtremes) balance(row.c, row.reason);
}

TEST(Rectifier, PeakAtOrBelowVdDoesNotConduct) {
  const RectifierCircuit kIdle[] = {
      {1.2, 0.5, 1.8, 4700e-6, 1, 50},  // peak 1.70 V
      {0, 0.5, 0, 4700e-6, 1, 50},      // no EMF, no drop
  };
  for (const RectifierCircuit& c : kIdle) {
    const RectifierState s = SolveRectifier(c);
    EXPECT_FALSE(s.conducts);
    EXPECT_EQ(s.Udc.value, 0);
    EXPECT_EQ(s.I_rms.value, 0);
    EXPECT_EQ(s.I_peak.value, 0);
  }
}

TEST(Rectifier, InvalidCircuitStops) {
  const CircuitCase kInvalid[] = {
      {{12, 0, 1.8, 4700e-6, 1, 50}, "Rs = 0"},  {{12, -1, 1.8, 4700e-6, 1, 50}, "Rs < 0"},
      {{12, 0.5, 1.8, 0, 1, 50}, "C = 0"},       {{12, 0.5, 1.8, 4700e-6, 0, 50}, "Idc = 0"},
      {{12, 0.5, 1.8, 4700e-6, 1, 0}, "f = 0"},  {{-12, 0.5, 1.8, 4700e-6, 1, 50}, "E < 0"},
      {{12, 0.5, -1, 4700e-6, 1, 50}, "Vd < 0"},
  };
  for (const CircuitCase& row : kInvalid) {
    EXPECT_EQ(StopCode([&] { SolveRectifier(row.c); }), kStopInvalidOperation) << row.reason;
    if (row.c.E.value >= 0) {  // the EMF that EmfForDc finds ignores the circuit's own
      EXPECT_EQ(StopCode([&] { EmfForDc(row.c, 12); }), kStopInvalidOperation) << row.reason;
    }
  }
  // A circuit that is valid in itself, so that only the Udc of 0 can cause the stop.
  const RectifierCircuit c = kCircuits[0].c;
  EXPECT_EQ(StopCode([&] { EmfForDc(c, 0); }), kStopInvalidOperation) << "Udc = 0";
}

TEST(Rectifier, EmfForDcGivesThatDc) {
  for (const CircuitCase& row : kCircuits) {
    for (const double Udc : {0.5, 5.0, 12.0, 48.0}) {
      RectifierCircuit c = row.c;
      // The row's own E is overwritten, so even the circuit whose mean voltage is negative at its
      // own EMF must reach each positive Udc.
      c.E = EmfForDc(c, Udc);
      EXPECT_NEAR(SolveRectifier(c).Udc.value, Udc, 1e-9 * Udc) << row.reason << ", " << Udc;
    }
  }
}

}  // namespace
}  // namespace trafo
