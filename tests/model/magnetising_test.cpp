// The magnetising curve and what the windings draw at no load, at the mains' upper tolerance and
// when switched on, checked by hand on the worked example.
#include <gtest/gtest.h>

#include <cmath>

#include "model/evaluate_model.h"
#include "model/magnetising.h"
#include "model/windings.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

// A steel's curve with a sharp knee, the shape of the shipped non-oriented grades.
const MagnetisingCurve kSteel = {{0.5, 75}, {1.0, 140}, {1.5, 1250}, {1.9, 27000}};

TEST(MagnetisingCurve, PeakFieldFollowsTheCurveAndAirBeyondIt) {
  const struct {
    double B, H;
    const char* reason;
  } rows[] = {
      {1.0, 140, "a point of the curve"},
      {0.25, 37.5, "below the first point H rises in proportion"},
      {0, 0, "no induction takes no field"},
      {1.25, std::sqrt(140.0 * 1250), "half-way ln H is half-way: the geometric mean"},
      {1.9, 27000, "the last point"},
      {2.0, 27000 + 0.1 / kMu0, "beyond it each tesla takes 1/mu0, 79577 A/m a tenth"},
  };
  for (const auto& row : rows) {
    EXPECT_NEAR(PeakField(kSteel, row.B).value / (row.H + 1e-300), row.H == 0 ? 0 : 1, 1e-12)
        << row.reason;
  }
}

TEST(MagnetisingCurve, RmsOfASineInductionIsThePeakOverRootTwoWhereTheCoreIsLinear) {
  // Below the first point the core is linear: 0.4 T takes 60 A/m peak, 42.4264 A/m rms, over a
  // path of 0.1 m 4.24264 A; an air gap of 0.1 mm alone takes 0.4 * 1e-4/mu0/sqrt(2) = 22.5079 A.
  EXPECT_NEAR(MagnetisingAmpereTurns(kSteel, 0.4, 0.1, 0).value, 4.24264, 5e-6);
  EXPECT_NEAR(MagnetisingAmpereTurns(kSteel, 0.4, 0, 1e-4).value, 22.5079, 5e-5);
  // The two add in time, so the rms of the sum is the sum of the rms.
  EXPECT_NEAR(MagnetisingAmpereTurns(kSteel, 0.4, 0.1, 1e-4).value, 4.24264 + 22.5079, 5e-5);
  // Past the knee the peak dominates: at 1.5 T the rms is 0.47 of the peak, not 0.71.
  EXPECT_NEAR(MagnetisingAmpereTurns(kSteel, 1.5, 1, 0).value / 1250, 0.473, 0.001);
}

TEST(MagnetisingCurve, FaultsOfACurveAreNamed) {
  EXPECT_EQ(CurveFault(kSteel), "");
  EXPECT_NE(CurveFault({{1, 100}}), "");
  EXPECT_NE(CurveFault({{1, 100}, {1, 200}}), "") << "B must rise";
  EXPECT_NE(CurveFault({{1, 100}, {1.2, 90}}), "") << "H must rise";
  EXPECT_NE(CurveFault({{0, 0}, {1.2, 90}}), "") << "the first point is above 0";
}

// Hand-checked on the worked example of the shell-type model at 230 V : 12 V with kSteel and the
// interleaved joints' 0.02 mm: 419 turns of 230 V give 1.19741 T (b 1.2 over 419/418.10); the
// mean path Vc/s = 0.107277 m; H(B sin wt)*0.107277 + B sin wt * 0.02e-3/mu0 has the rms
// 31.909 A (4096 steps), I_mu = 0.0761539 A; I_fe = 10.3535/230 = 0.0450151 A, I0 = 0.0884635 A;
// at 253 V 1.31715 T, I_mu 0.110 A, and I_fe * 1.1^(AF - 1) = 0.0495 A: I0_high = 0.116033 A.
// Inrush: the primary's mean turn 0.0908672 m round the 13.4588 x 20.1882 mm limb widens it by
// 5.8933 mm, 5.04732 cm2, over the 22.9176 mm of the coil: L = mu0 * 419^2 * 5.04732e-4/0.0229176
// = 4.85880 mH, X = 2 pi 400 L = 12.2115 ohm; cold R1 (25 degC) 4.20852 ohm; the core swings to
// 2 * 1.19741 + 0.2 * 1.19741 = 2.63430 T, 0.73430 T above the curve's 1.9 T: 1.9 T takes
// 27000 * 0.107277 + 1.9 * 2e-5/mu0 = 2.9174e3 A turns, 6.963 A, and the air 325.269/12.9164 *
// 0.73430/1.19741 = 15.4433 A more: I_inrush = 22.4281 A, 31.17 times the peak of I1.
TEST(Magnetising, WorkedExampleDrawsAsCheckedByHand) {
  const samples::WorkedExample example;
  Problem problem = samples::SampleProblem(TransformerType::kShell);
  DesignQuantities q;
  EvaluateModel(problem, example.GM, example.v, q);
  WindingOptions options;
  options.curve = kSteel;
  const Windings w = DesignWindings(problem, example.v, q, 230, 12, options);
  ASSERT_TRUE(w.magnetised);
  EXPECT_NEAR(w.I_mu.value, 0.0761539, 2e-5) << "24 steps against 4096: within 0.02 %";
  EXPECT_NEAR(w.I_fe.value, 0.0450151, 1e-7);
  EXPECT_NEAR(w.I0.value, 0.0884635, 2e-5);
  EXPECT_NEAR(w.S0.value, 230 * w.I0.value, 1e-12);
  EXPECT_NEAR(w.I0_share.value, w.I0.value / w.I1.value, 1e-12);
  EXPECT_NEAR(w.b_high.value, 1.31715, 5e-6);
  EXPECT_NEAR(w.I0_high.value, 0.116033, 2e-5);
  EXPECT_NEAR(w.I_inrush.value, 22.4281, 5e-4);
  EXPECT_NEAR(w.I_inrush_share.value, w.I_inrush.value / (std::sqrt(2) * w.I1.value), 1e-9);

  // A butt-stacked core's wider joints take more; a mains 20 % high more still.
  WindingOptions butt = options;
  butt.joint_gap = kButtJointGap;
  EXPECT_GT(DesignWindings(problem, example.v, q, 230, 12, butt).I_mu, w.I_mu);
  WindingOptions high = options;
  high.supply_tolerance = 0.2;
  EXPECT_GT(DesignWindings(problem, example.v, q, 230, 12, high).I0_high, w.I0_high);
}

// A wound ring has no joints: its gap setting changes nothing; it keeps more remanence, so its
// inrush is the larger share of its current.
TEST(Magnetising, AToroidHasNoJointsAndKeepsItsRemanence) {
  const samples::WorkedExample example;
  Problem problem = samples::SampleProblem(TransformerType::kToroidal);
  DesignQuantities q;
  EvaluateModel(problem, example.GM, example.v, q);
  WindingOptions options;
  options.curve = kSteel;
  WindingOptions butt = options;
  butt.joint_gap = kButtJointGap;
  const Windings w = DesignWindings(problem, example.v, q, 230, 12, options);
  EXPECT_EQ(DesignWindings(problem, example.v, q, 230, 12, butt).I_mu, w.I_mu);
  EXPECT_GT(w.I_inrush_share, 1);
  // A core that would saturate only above its swing, 2b + 0.8b from the remanence, draws the
  // curve's own ampere-turns at the swing, over the ring's mean circle, and no air-core current.
  WindingOptions soft = options;
  soft.curve = {{1.0, 100}, {9.0, 900}};
  const Windings s = DesignWindings(problem, example.v, q, 230, 12, soft);
  const Real b = s.b_high / 1.1;
  EXPECT_NEAR((s.I_inrush * s.N1).value, PeakAmpereTurns(soft.curve, 2.8 * b, q.lw, 0).value,
              1e-9);
}

}  // namespace
}  // namespace trafo
