// What follows from the physics of both models, whatever their formulas' details: the loss law,
// the efficiency, the two criteria, and how a design scales with its power and current density.
#include <gtest/gtest.h>

#include <cmath>

#include "model/evaluate_model.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

constexpr TransformerType kTypes[] = {TransformerType::kShell, TransformerType::kToroidal};

// Points with positive b, j, x, y and z across the usual ranges of a search box.
const DesignVector kPoints[] = {
    {{1.2, 3, 1, 1.5, 2}},
    {{0.3, 0.5, 0.2, 0.1, 7}},
    {{1.8, 12, 6, 9, 0.01}},
};

const char* Name(TransformerType type) {
  return type == TransformerType::kShell ? "shell" : "toroid";
}

DesignQuantities Evaluated(TransformerType type, const ModelInput& in) {
  DesignQuantities q;
  EvaluateModel(ProblemOf(type, in), in.GM, in.v, q);
  return q;
}

// a / b is `ratio` but for the rounding of a few operations.
void ExpectRatio(Real a, Real b, double ratio, const char* what) {
  EXPECT_NEAR((a / b).value / ratio, 1, 1e-13) << what;
}

TEST(ModelLaws, CoreLossIsTheSpecificLossAtTheWorkingPointTimesTheCoreMass) {
  const struct {
    double b, B1, F, F1, AF, GM;
    const char* reason;
  } rows[] = {
      {1.4, 1.4, 400, 400, 2, 1.5, "at the base induction and frequency: P1 per kg"},
      {1.4, 1.4, 400, 400, -3, 0.7, "a negative exponent on the induction vanishes as well"},
      {1.4, 1.4, 400, 400, 80, -40, "exponents far from 1 vanish as well"},
      {1.2, 1, 400, 50, 2, 1.5, "the worked example's loss law"},
      {0.6, 1.5, 60, 50, 1.7, 1.3, "below the base induction, above the base frequency"},
  };
  for (const TransformerType type : kTypes) {
    for (const auto& row : rows) {
      ModelInput in = WorkedExample();
      in.v[0] = row.b;
      in.p.B1 = row.B1;
      in.p.F = row.F;
      in.p.F1 = row.F1;
      in.p.AF = row.AF;
      in.GM = row.GM;
      const DesignQuantities q = Evaluated(type, in);
      const double perKg =
          in.p.P1.value * std::pow(row.b / row.B1, row.AF) * std::pow(row.F / row.F1, row.GM);
      EXPECT_NEAR(q.pc.value / (perKg * q.gc.value), 1, 1e-13) << Name(type) << ": " << row.reason;
    }
  }
}

TEST(ModelLaws, EfficiencyIsThePowerLessTheLossesAndTheCriteriaWeighTheSameDesign) {
  for (const TransformerType type : kTypes) {
    for (const DesignVector& v : kPoints) {
      SCOPED_TRACE(::testing::Message() << Name(type) << " at b=" << v[0].value);
      ModelInput in = WorkedExample(Criterion::kMass);
      in.v = v;
      const DesignQuantities mass = Evaluated(type, in);
      EXPECT_NEAR(mass.kpd.value, 1 - ((mass.pc + mass.pk) / in.p.Pg).value, 1e-15);
      ExpectRatio(mass.obj * in.p.Pg, mass.gk + mass.gc, 1, "specific mass: kg per V*A");

      in.criterion = Criterion::kVolume;
      DesignQuantities volume = Evaluated(type, in);
      EXPECT_NE(volume.obj, mass.obj);
      volume.obj = mass.obj;
      EXPECT_EQ(volume, mass) << "the criterion changes nothing but its own value";

      // Windings and core of one density: the specific volume is the specific mass over it.
      in.p.gk_density = in.p.gc_density = 8;
      const DesignQuantities massAt8 = Evaluated(type, {in.p, Criterion::kMass, in.v, in.GM});
      const DesignQuantities volumeAt8 = Evaluated(type, in);
      ExpectRatio(massAt8.obj, volumeAt8.obj, 8, "volume = mass over density");
    }
  }
}

TEST(ModelLaws, AtAFixedShapeSizesGrowWithTheFourthRootOfThePower) {
  // Sixteen times the power: the core section four times, every length twice, every volume (so
  // weight and loss) eight times, the surfaces four times and the overheat twice.
  for (const TransformerType type : kTypes) {
    for (const DesignVector& v : kPoints) {
      SCOPED_TRACE(::testing::Message() << Name(type) << " at b=" << v[0].value);
      ModelInput in = WorkedExample();
      in.v = v;
      const DesignQuantities small = Evaluated(type, in);
      in.p.Pg = in.p.Pg * 16;
      const DesignQuantities big = Evaluated(type, in);
      ExpectRatio(big.s, small.s, 4, "s");
      ExpectRatio(big.am, small.am, 2, "am");
      ExpectRatio(big.bm, small.bm, 2, "bm");
      ExpectRatio(big.cok, small.cok, 2, "cok");
      ExpectRatio(big.lw, small.lw, 2, "lw");
      ExpectRatio(big.gk, small.gk, 8, "gk");
      ExpectRatio(big.gc, small.gc, 8, "gc");
      ExpectRatio(big.pc, small.pc, 8, "pc");
      ExpectRatio(big.pk, small.pk, 8, "pk");
      ExpectRatio(big.t, small.t, 2, "t");
      ExpectRatio(big.obj, small.obj, 0.5, "obj, per V*A");
      ExpectRatio(1 - big.kpd, 1 - small.kpd, 0.5, "the share of the power lost");
      if (type == TransformerType::kShell) {
        ExpectRatio(big.Vc, small.Vc, 8, "Vc");
        ExpectRatio(big.c1, small.c1, 2, "c1");
        ExpectRatio(big.c2, small.c2, 2, "c2");
      }
    }
  }
}

TEST(ModelLaws, AFourTimesHigherCurrentDensityHalvesTheCoreSection) {
  // The section goes as 1/j, so every length as j^-1/2 and every volume as j^-3/2; the winding
  // loss, j^2 times a volume, as j^1/2.
  const double volume = std::pow(2.0, -1.5);
  for (const TransformerType type : kTypes) {
    for (const DesignVector& v : kPoints) {
      SCOPED_TRACE(::testing::Message() << Name(type) << " at b=" << v[0].value);
      ModelInput in = WorkedExample();
      in.v = v;
      const DesignQuantities low = Evaluated(type, in);
      in.v[1] = in.v[1] * 4;
      const DesignQuantities high = Evaluated(type, in);
      ExpectRatio(high.s, low.s, 0.5, "s");
      ExpectRatio(high.am, low.am, std::sqrt(0.5), "am");
      ExpectRatio(high.lw, low.lw, std::sqrt(0.5), "lw");
      ExpectRatio(high.gk, low.gk, volume, "gk");
      ExpectRatio(high.gc, low.gc, volume, "gc");
      ExpectRatio(high.pc, low.pc, volume, "pc");
      ExpectRatio(high.pk, low.pk, 16 * volume, "pk");
      ExpectRatio(high.obj, low.obj, volume, "obj");
    }
  }
}

}  // namespace
}  // namespace trafo
