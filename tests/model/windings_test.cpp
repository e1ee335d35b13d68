// The windings of a design: the model's own identities, a hand-checked example, the standard wire
// at the edges of its series, and the designs that cannot be wound.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/evaluate_model.h"
#include "model/laws.h"
#include "model/windings.h"
#include "model/wire_series.h"
#include "samples/sample_problems.h"
#include "tests/testing/stop_code.h"

namespace trafo {
namespace {

struct Evaluated {
  Problem problem;
  DesignVector v;
  DesignQuantities q;
};

// The model of `type` at the worked example's point, with `change` applied to the problem first.
template <class Change>
Evaluated At(TransformerType type, DesignVector v, Change change) {
  const samples::WorkedExample example;
  Evaluated e{samples::SampleProblem(type), v, {}};
  change(e.problem);
  EvaluateModel(e.problem, example.GM, v, e.q);
  return e;
}

Evaluated WorkedExampleAt(TransformerType type) {
  return At(type, samples::WorkedExample().v, [](Problem&) {});
}

Real Section(double d) {
  return std::numbers::pi / 4 * d * d;
}

// Windings of unrounded turns and of exactly the computed copper sections lose I1^2 R1 + I2^2 R2
// = pk and weigh gk in the shell-type model: its loss and weight count the same copper. The
// points and parameters vary each share of the derivation: shape, ratio R, frequency, voltages.
TEST(Windings, ShellTypeModelsLossAndWeightAreThoseOfItsWindings) {
  using samples::WorkedExample;
  const struct {
    DesignVector v;
    double R, F, U1, U2;
    const char* reason;
  } rows[] = {
      {WorkedExample::Point(1.2, 3, 1, 1.5, 2), 1.2, 400, 230, 12, "the worked example"},
      {WorkedExample::Point(0.8, 5.5, 2.6, 0.7, 3.4), 1.2, 400, 230, 12, "a flat, wide core"},
      {WorkedExample::Point(1.4, 2, 0.6, 2.5, 0.8), 0.7, 50, 115, 400, "step-up, R below 1"},
      {WorkedExample::Point(0.3, 8, 1.8, 1, 1), 2.5, 5000, 24, 5, "high frequency, R 2.5"},
  };
  for (const auto& row : rows) {
    const Evaluated e = At(TransformerType::kShell, row.v, [&](Problem& p) {
      p.params.R = row.R;
      p.params.F = row.F;
    });
    const Windings w = DesignWindings(e.problem, e.v, e.q, row.U1, row.U2);
    EXPECT_NEAR(w.pk_computed.value / e.q.pk.value, 1, 1e-12) << row.reason;
    EXPECT_NEAR(w.gk_computed.value / e.q.gk.value, 1, 1e-12) << row.reason;
  }
}

// The toroidal model's sections A1, A2 already are the copper (its power equation lets them carry
// the current, the second at k = 1.05 R times j), yet its loss and weight multiply the winding
// volume A1 l1 + A2 l2 by Ko once more and take both windings at j. So its gk is Ko times the
// copper's mass, and its pk is Ko (l1 + l2/k)/(l1 + k l2) times the copper's loss.
TEST(Windings, ToroidalModelsLossAndWeightFallShortOfItsWindingsByKoAndMore) {
  const Evaluated e = WorkedExampleAt(TransformerType::kToroidal);
  const Windings w = DesignWindings(e.problem, e.v, e.q, 230, 12);
  const double Ko = e.problem.params.Ko.value;
  const double k = 1.05 * e.problem.params.R.value;
  const double l1 = e.q.l1.value, l2 = e.q.l2.value;
  EXPECT_NEAR(e.q.gk.value / w.gk_computed.value, Ko, 1e-12);
  EXPECT_NEAR(e.q.pk.value / w.pk_computed.value, Ko * (l1 + l2 / k) / (l1 + k * l2), 1e-12);
  EXPECT_LT(e.q.pk.value / w.pk_computed.value, 0.25) << "the model's pk is under a quarter";
}

// Hand-checked, on the worked example of the shell-type model at 230 V : 12 V (s = 0.000271709 m2,
// b 1.2 T, j 3 A/mm2, 400 Hz, R 1.2; pc 10.3534814 W, the model's t 68.5261 degC):
//   e = 4 * 1.11 * 400 * 1.2 * 0.95 * s = 0.550113 V a turn;
//   N1 = 230/e = 418.10, rounded up to 419 turns; the rated I1 = 100/230 = 0.434783 A, q1 = I1/3 =
//   0.144928 mm2, d1_bare = 0.429567 mm, so wire 0.45 mm (0.40 mm is too thin);
//   I2 = 100/12 = 8.33333 A, q2 = I2/(1.26 * 3) = 2.20459 mm2, d2_bare = 1.67540 mm, so wire 1.80
//   mm; twice the skin depth at 400 Hz is 6.6 mm, so neither wire is stranded; mean turns (primary
//   of build cok*1.26/2.26 around the leg, secondary outside it) 0.0908672 m and 0.133149 m;
//   the copper at 25 + 72.0869 degC (the overheat it settles at): 1/58 * (1 + 0.00393 * 77.0869)
//   = 0.0224647 ohm*mm2/m, R1 = 0.0224647 * 419 * l1/0.159043 = 5.37782 ohm, R2 = 23 turns *
//   0.0224647 * l2/2.54469 = 0.0270354 ohm;
//   with 23 secondary turns the primary carries 8.33333 * 23/419 = 0.457439 A of load and
//   pc/|E| of core loss, |E| the greater root of |E|^2 - (230 - R1 * 0.457439)|E| + R1 pc = 0,
//   227.295 V: I1 = 0.502989 A, J1 = I1/0.159043 = 3.16260 A/mm2, and 227.295 * 23/419 - I2 * R2
//   = 12.2515 V under load; 22 turns would give 11.7245 V, so 23 is the least;
//   pk_built = I1^2 R1 + I2^2 R2 = 3.23803 W, and the model's law (pc + pk)/(alpha (sqrt(pc/pk)
//   Sc + Sk)) gives t_built = 72.0869 degC, the temperature the resistances were taken at;
//   kpd_built = 12.2515 * 8.33333/(102.096 + 10.3535 + 3.23803) = 0.882515; I_fe = pc/230 =
//   0.0450151 A; off load |E| = 230 - R1 I_fe, 12.6120 V on the secondary, a regulation of
//   (12.6120 - 12.2515)/12.2515 = 0.0294241 and U2_open_rise 0.0510007;
//   the window is cok = am = sqrt(s/1.5) = 13.4588 mm wide and z*am = 26.9176 mm high, 22.9176
//   usable: 46 turns of 0.491 mm a layer, 10 layers (4.91 + 9 x 0.05 = 5.36 mm); 12 of 1.872 mm,
//   2 layers (3.794 mm); 1 + 5.36 + 0.2 + 3.794 + 0.3 = 10.654 mm, so the windings fit.
TEST(Windings, WorkedExampleWindsAsCheckedByHand) {
  const Evaluated e = WorkedExampleAt(TransformerType::kShell);
  const Windings w = DesignWindings(e.problem, e.v, e.q, 230, 12);
  EXPECT_NEAR(w.e.value, 0.550113, 5e-7);
  EXPECT_NEAR(w.d1_bare.value, 0.429567, 5e-7);
  EXPECT_NEAR(w.second().d_bare.value, 1.67540, 5e-6);
  EXPECT_EQ(w.N1, 419);
  EXPECT_EQ(w.second().N, 23);
  EXPECT_EQ(w.wire1, (Wire{0.45, 1}));
  EXPECT_EQ(w.second().wire, (Wire{1.80, 1}));
  EXPECT_NEAR(w.R1.value, 5.37782, 1e-5);
  EXPECT_NEAR(w.second().R.value, 0.0270354, 1e-7);
  EXPECT_NEAR(w.I1.value, 0.502989, 1e-6);
  EXPECT_NEAR(w.J1.value, 3.16260, 1e-5) << "I1 over the 0.45 mm wire's section";
  EXPECT_NEAR(w.second().U_load.value, 12.2515, 5e-5);
  EXPECT_NEAR(w.pk_built.value, 3.23803, 5e-6);
  EXPECT_NEAR(w.t_built.value, 72.0869, 5e-5);
  EXPECT_NEAR(w.kpd_built.value, 0.882515, 1e-6);
  EXPECT_NEAR(w.I_fe.value, 0.0450151, 1e-7);
  EXPECT_NEAR(w.second().U_open.value, 12.6120, 5e-5);
  EXPECT_NEAR(w.second().U_open_rise.value, 0.0510007, 1e-6);
  EXPECT_NEAR(w.second().regulation.value, 0.0294241, 5e-8);
  EXPECT_GT(w.gk_built, e.q.gk) << "wire thicker than computed weighs more";
  EXPECT_FALSE(w.t_built_met) << "its 72.1 degC are above its t_max of 50";
  EXPECT_GT(w.fill_built, e.problem.params.Ko) << "its copper fills more than Ko of the window";
  EXPECT_EQ(w.wound.windings[0].turns_per_layer, 46);
  EXPECT_EQ(w.wound.windings[0].layers, 10);
  EXPECT_EQ(w.wound.windings[1].turns_per_layer, 12);
  EXPECT_EQ(w.wound.windings[1].layers, 2);
  EXPECT_NEAR(w.wound.build.value, 10.654, 1e-9);
  EXPECT_NEAR(w.wound.window_build.value, 13.4588, 5e-5);
  EXPECT_TRUE(w.fits) << "and yet the turns go into the window";
  EXPECT_TRUE(w.second().U_met) << "12.25 V at full load for 12 V";
  EXPECT_FALSE(w.magnetised) << "the sample's steel has no magnetising curve";
  // A secondary of 1 mV: one turn of 0.55 V is the least the winding can have. (From 230 V the
  // primary could not even carry the 1e5 A of the secondary's rated current, reflected.)
  EXPECT_FALSE(DesignWindings(e.problem, e.v, e.q, 1e6, 1e-3).U2_met);
  EXPECT_EQ(StopCode([&] { DesignWindings(e.problem, e.v, e.q, 230, 1e-3); }), 207);
}

// What the primary draws in phase with U1 is what the transformer gives and loses: U1 times it is
// U2_load*I2 + pc + pk_built, with and without a magnetising current (which draws no power), for
// each core type, conductor and ambient. The worked example gives 115.688 W = 102.096 + 10.3535
// + 3.23803.
TEST(Windings, PrimaryDrawsTheOutputAndTheLosses) {
  const MagnetisingCurve steel = {{0.5, 75}, {1.0, 140}, {1.5, 1250}, {1.9, 27000}};
  const struct {
    TransformerType type;
    Conductor conductor;
    double ambient;
    bool curve;
    const char* reason;
  } rows[] = {
      {TransformerType::kShell, Conductor::kCopper, 25, false, "the worked example"},
      {TransformerType::kShell, Conductor::kCopper, 25, true, "with its magnetising current"},
      {TransformerType::kShell, Conductor::kAluminium, 40, true, "aluminium at 40 degC"},
      {TransformerType::kToroidal, Conductor::kCopper, 25, true, "a toroid"},
  };
  for (const auto& row : rows) {
    const Evaluated e = WorkedExampleAt(row.type);
    WindingOptions options;
    options.conductor = row.conductor;
    options.ambient = row.ambient;
    if (row.curve) options.curve = steel;
    const Windings w = DesignWindings(e.problem, e.v, e.q, 230, 12, options);
    const double drawn = 230 * w.I1_in_phase.value;
    const double given = (w.second().U_load * w.second().I + e.q.pc + w.pk_built).value;
    EXPECT_NEAR(drawn / given, 1, 1e-9) << row.reason;
    EXPECT_EQ(w.magnetised, row.curve) << row.reason;
    if (row.curve) {
      EXPECT_GT(w.I1, w.I1_in_phase) << row.reason;
    }
    // The resistances are those of the temperature the windings settle at.
    const double hot = row.ambient + w.t_built.value;
    const double rho = row.conductor == Conductor::kCopper ? 1.0 / 58 * (1 + 0.00393 * (hot - 20))
                                                           : 0.028264 * (1 + 0.00403 * (hot - 20));
    const double diameter = w.wire1.d.value;
    const double section = std::numbers::pi / 4 * diameter * diameter * w.wire1.strands.value;
    EXPECT_NEAR(w.R1.value / (rho * w.N1.value * w.l1.value / section), 1, 1e-8) << row.reason;
  }
}

// Copper at 25 degC of ambient and 50 degC of overheat is the models' 0.021 ohm*mm2/m within 1 %;
// each conductor's figure at 20 degC is its standard's.
TEST(Windings, ResistivityIsTheConductorsAtItsTemperature) {
  EXPECT_NEAR(Resistivity(Conductor::kCopper, 75).value / kCopperResistivity, 1, 0.01);
  EXPECT_NEAR(Resistivity(Conductor::kCopper, 20).value, 1.0 / 58, 1e-12);
  EXPECT_NEAR(Resistivity(Conductor::kAluminium, 20).value, 0.028264, 1e-12);
  EXPECT_NEAR(Resistivity(Conductor::kAluminium, 120).value, 0.028264 * 1.403, 1e-12);
}

// The sample problem's best toroid meets its 50 degC by the model's figures, and misses them by
// far once its windings are wound: they lose over four times the model's pk.
TEST(Windings, SampleToroidWoundHeatsFarAboveItsAllowedOverheat) {
  const DesignVector best = samples::WorkedExample::Point(0.84000000000000008, 5.7098876953125002,
                                                          4, 0.63250732421875, 1.5500000000000003);
  Evaluated e{samples::SampleProblem(TransformerType::kToroidal), best, {}};
  EvaluateModel(e.problem, FrequencyLossCoefficient(e.problem.params), e.v, e.q);
  const Windings w = DesignWindings(e.problem, e.v, e.q, 230, 12);
  EXPECT_LE(e.q.t, e.problem.params.t_max + 0.01);
  EXPECT_GT(w.pk_built.value, 4 * e.q.pk.value);
  EXPECT_GT(w.t_built.value, 3 * e.problem.params.t_max.value);
  EXPECT_FALSE(w.t_built_met);
}

TEST(ChooseWire, TakesTheThinnestStandardWireNotBelowTheSectionAndStrandsBeyondTheLimit) {
  const struct {
    Real q, F;
    Wire expected;
    const char* reason;
  } rows[] = {
      {Section(0.56), 400, {0.56, 1}, "exactly a series value takes that value"},
      {Section(0.56) * 1.0001, 400, {0.63, 1}, "a little above takes the next"},
      {Section(0.05) / 3, 50, {0.05, 1}, "below the series takes its thinnest"},
      {Section(2.5), 50, {2.5, 1}, "2.5 mm itself is still one strand"},
      {Section(2.5) * 1.01, 50, {2.5, 2}, "2.8 mm would exceed 2.5 mm: two strands of 2.5"},
      {Section(6), 50, {2.5, 6}, "above the largest, 5 mm: 5.76 sections of 2.5 mm"},
      {Section(2.5) * 4, 50, {2.5, 4}, "exactly four strands' section needs no fifth"},
      {2.2, 20000, {0.9, 4}, "20 kHz: twice the skin depth 0.933 mm, 3.46 sections of 0.9"},
      {Section(0.8), 20000, {0.8, 1}, "20 kHz: 0.8 mm is below the limit"},
      {Section(1.0), 20000, {0.9, 2}, "20 kHz: 1 mm is above it"},
      {0.01, 1e7, {0.05, 6}, "10 MHz: no standard wire is thin enough, the thinnest is taken"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ChooseWire(row.q, row.F), row.expected) << row.reason;
  }
}

TEST(ChooseWire, SeriesIsTheR20SeriesFromFiftyMicronsToFiveMillimetres) {
  // The k-th value is 0.05 * 10^(k/20) rounded as the R20 preferred numbers are (1.40 for 1.4125,
  // 1.80 for 1.7783, ...), never by more than 1.5 %.
  ASSERT_EQ(kWireDiameters.size(), 41u);
  for (std::size_t k = 0; k < kWireDiameters.size(); ++k) {
    const double exact = 0.05 * std::pow(10.0, static_cast<double>(k) / 20);
    EXPECT_NEAR(kWireDiameters[k] / exact, 1, 0.015) << kWireDiameters[k];
  }
  EXPECT_EQ(kWireDiameters.back(), 5.0);
}

TEST(Windings, VoltagesThatCannotBeWoundStopTheDesign) {
  const Evaluated e = WorkedExampleAt(TransformerType::kShell);
  const struct {
    Real U1, U2;
    int code;
    const char* reason;
  } rows[] = {
      {0, 12, 200, "a primary of 0 V divides the power by zero"},
      {230, 0, 200, "a secondary of 0 V divides the power by zero"},
      {-230, 12, 207, "a negative voltage gives a negative section under the root"},
      {230, -12, 207, "on either side"},
      // The worked example gives e = 0.550113 V a turn, so 1e7 turns are 5.50113e6 V.
      {1e19, 12, 201, "1.8e19 primary turns: beyond any winding (and any 64-bit count)"},
      {5.502e6, 12, 201, "10,001,580 primary turns"},
      {5.5e6, 12, 0, "9,997,950 primary turns can be wound"},
      {230, 5.6e6, 201, "over 1e7 secondary turns (the drops only add to them)"},
      {230, 1e-7, 201, "1e9 A at 3.8 A/mm2: 5.4e7 strands of the 2.5 mm wire"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StopCode([&] { DesignWindings(e.problem, e.v, e.q, row.U1, row.U2); }), row.code)
        << row.reason;
  }
}

TEST(Windings, ADesignWhoseDropsEatTheVoltageStops) {
  // At 300 A/mm2 the volts a turn (s falls as 1/sqrt(j)) are less than what one turn's copper
  // takes at full load.
  const Evaluated e = At(TransformerType::kShell,
                         samples::WorkedExample::Point(1.2, 300, 1, 1.5, 2), [](Problem&) {});
  EXPECT_EQ(StopCode([&] { DesignWindings(e.problem, e.v, e.q, 230, 12); }), 207);
}

// Three windings: a 115 V primary feeding a 12 V 8.33 A and a 115 V 0.182 A secondary, at the
// worked example's point (400 Hz) with R = 1/1.05 so that every winding runs at j = 3 A/mm2.
// The ideal windings give 12 x 8.33 + 115 x 0.182 = 99.96 + 20.93 = 120.89 V*A on both sides,
// the overall power; the copper, turns x current over the current density, is 120.89, 99.96 and
// 20.93 over e*j: shares 0.5, 0.41343 and 0.08657. By hand: I1 = 120.89/115 = 1.05122 A, sections
// 0.350406, 2.77667 and 0.0606667 mm2, wires 0.71, 2.00 and 0.28 mm (the next above 0.668, 1.880
// and 0.278 mm); e = 0.638695 V a turn, N1 = 181 (180.06 up). The window is 14.502 mm wide and
// 29.004 mm high, 25.004 usable: the primary 32 turns of 0.762 mm a layer, 6 layers (4.572 + 5 x
// 0.05 = 4.822 mm); the 12 V winding 12 of 2.074 mm, 2 layers for its 20 turns (4.198 mm); the
// 115 V winding 80 of 0.312 mm, 3 layers for its 186 turns (1.036 mm); 1 + 4.822 + 0.2 + 4.198 +
// 0.2 + 1.036 + 0.3 = 11.756 mm, so the windings fit.
TEST(Windings, ThreeWindingsShareTheWindowByTheirCopperAsCheckedByHand) {
  Evaluated e = At(TransformerType::kShell, samples::WorkedExample().v,
                   [](Problem& p) { p.params.R = 1 / 1.05; });
  const WindingList list{115, {{12, 8.33}, {115, 0.182}}};
  EXPECT_NEAR(OverallPower(e.problem, list).value, 120.89, 1e-12);
  e.problem.params.Pg = OverallPower(e.problem, list);
  EvaluateModel(e.problem, samples::WorkedExample().GM, e.v, e.q);
  const Windings w = DesignWindings(e.problem, e.v, e.q, list);
  ASSERT_EQ(w.secondaries.size(), 2u);
  const Secondary &s2 = w.secondaries[0], &s3 = w.secondaries[1];
  EXPECT_NEAR(w.share1.value, 0.5, 1e-12);
  EXPECT_NEAR(s2.share.value, 99.96 / 241.78, 1e-12);
  EXPECT_NEAR(s3.share.value, 20.93 / 241.78, 1e-12);
  EXPECT_NEAR(w.I1_rated.value, 1.05122, 5e-6);
  EXPECT_NEAR(s2.q.value, 2.77667, 5e-6);
  EXPECT_NEAR(s3.q.value, 0.0606667, 5e-8);
  EXPECT_EQ(w.wire1, (Wire{0.71, 1}));
  EXPECT_EQ(s2.wire, (Wire{2.0, 1}));
  EXPECT_EQ(s3.wire, (Wire{0.28, 1}));
  EXPECT_EQ(w.N1, 181);
  EXPECT_EQ(s2.N, 20);
  EXPECT_EQ(s3.N, 186);
  const LayeredWinding expected[] = {{0.762, 32, 6}, {2.074, 12, 2}, {0.312, 80, 3}};
  ASSERT_EQ(w.wound.windings.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(w.wound.windings[k].d_overall.value, expected[k].d_overall.value, 1e-12) << k;
    EXPECT_EQ(w.wound.windings[k].turns_per_layer, expected[k].turns_per_layer) << k;
    EXPECT_EQ(w.wound.windings[k].layers, expected[k].layers) << k;
  }
  EXPECT_NEAR(w.wound.build.value, 11.756, 1e-9);
  EXPECT_TRUE(w.fits);
  EXPECT_TRUE(w.U2_met);
  // Every winding's loss counts, and the worst regulation is the greater one.
  EXPECT_NEAR(w.pk_built.value,
              (w.I1 * w.I1 * w.R1 + s2.I * s2.I * s2.R + s3.I * s3.I * s3.R).value, 1e-12);
  EXPECT_EQ(w.regulation_worst, std::max(s2.regulation, s3.regulation));
  EXPECT_GE(s2.U_load, 12);
  EXPECT_GE(s3.U_load, 115);
}

// A centre-tapped ac winding is one winding of both halves' turns at the halves' current; a
// rectified one carries its rectifier's rms current, above its DC current, and gives at least its
// DC voltage.
TEST(Windings, CentreTapsAndRectifiersWindAsTheirLoadsAsk) {
  Evaluated e = At(TransformerType::kShell, samples::WorkedExample().v,
                   [](Problem& p) { p.params.F = 50; });
  const struct {
    SecondaryWinding secondary;
    double halves;
    const char* reason;
  } rows[] = {
      {{9, 1, WindingLoad::kAc, true}, 2, "2 x 9 V at 1 A"},
      {{12, 1, WindingLoad::kBridge}, 1, "12 V DC at 1 A from a bridge"},
      {{5, 2, WindingLoad::kCentreTap}, 2, "5 V DC at 2 A from a centre tap"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    const WindingList list{230, {row.secondary}};
    e.problem.params.Pg = OverallPower(e.problem, list);
    EvaluateModel(e.problem, samples::WorkedExample().GM, e.v, e.q);
    const Windings w = DesignWindings(e.problem, e.v, e.q, list);
    const Secondary& s = w.second();
    EXPECT_GE(s.U_load.value, row.secondary.U);
    EXPECT_TRUE(s.U_met);
    if (!row.secondary.Rectified()) {
      // Both halves' turns are rated at twice the voltage asked of each.
      EXPECT_EQ(s.U_turns, row.halves * row.secondary.U);
      EXPECT_EQ(s.I, row.secondary.I);
      continue;
    }
    EXPECT_GT(s.form_factor, 1.3);
    EXPECT_LT(s.form_factor, 2.6);
    EXPECT_GT(s.I_peak, s.I);
    EXPECT_GT(s.conduction_angle, 0);
    EXPECT_LT(s.conduction_angle, 180);
    // A half of a centre tap carries the pulses of every other half period.
    EXPECT_NEAR(s.I.value, (s.form_factor * row.secondary.I / std::sqrt(row.halves)).value, 1e-9);
    EXPECT_GT(s.U_open, s.U_load) << "the capacitor charges to the peak off load";
  }
}

}  // namespace
}  // namespace trafo
