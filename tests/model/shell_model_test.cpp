#include <gtest/gtest.h>

#include "model/shell_model.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

TEST(ShellModel, WorkedExampleGivesThePublishedFigures) {
  const Figure common[] = {
      {"s", &DesignQuantities::s, 0.000271709},   {"am", &DesignQuantities::am, 0.0134588},
      {"cok", &DesignQuantities::cok, 0.0134588}, {"bm", &DesignQuantities::bm, 0.0201882},
      {"Vc", &DesignQuantities::Vc, 2.91483e-05}, {"c1", &DesignQuantities::c1, 0.00481764},
      {"c2", &DesignQuantities::c2, 0.00864117},  {"pc", &DesignQuantities::pc, 10.3535},
      {"pk", &DesignQuantities::pk, 2.96194},     {"lw", &DesignQuantities::lw, 0.121588},
      {"gk", &DesignQuantities::gk, 0.105991},    {"gc", &DesignQuantities::gc, 0.211835},
      {"t", &DesignQuantities::t, 68.5261},       {"kpd", &DesignQuantities::kpd, 0.866846},
  };
  const struct {
    Criterion criterion;
    Real obj;
    const char* reason;
  } criteria[] = {
      {Criterion::kMass, 0.00317826, "specific mass (gk + gc)/Pg, kg per V*A"},
      {Criterion::kVolume, 0.000396000, "gk/gk_density + gc/gc_density per V*A"},
  };
  for (const auto& c : criteria) {
    const ModelInput in = WorkedExample(c.criterion);
    DesignQuantities q = Sentinels();
    ShellModel(in.p, in.criterion, in.v, in.GM, q);
    for (const Figure& f : common) {
      EXPECT_EQ(SixDigits(q.*f.field), SixDigits(f.expected)) << f.name << ", " << c.reason;
    }
    EXPECT_EQ(SixDigits(q.obj), SixDigits(c.obj)) << c.reason;
    EXPECT_DOUBLE_EQ((q.c1 + q.c2).value, q.cok.value) << "c1 and c2 share the window width";
  }
}

TEST(ShellModel, CoreLossAtTheBaseInductionAndFrequencyIsTheBaseLossTimesTheCoreMass) {
  const struct {
    Real AF, GM;
    const char* reason;
  } rows[] = {
      {2, 1.5, "the worked example's loss law"},
      {-3, 0.7, "a negative exponent on the induction vanishes as well"},
      {80, -40, "exponents far from 1 vanish as well"},
  };
  for (const auto& row : rows) {
    ModelInput in = WorkedExample();
    in.v[0] = in.p.B1 = 1.4;
    in.p.F1 = in.p.F;
    in.p.AF = row.AF;
    in.GM = row.GM;
    DesignQuantities q;
    ShellModel(in.p, in.criterion, in.v, in.GM, q);
    const Real base_loss = in.p.gc_density * in.p.Kc * q.Vc * in.p.P1 * 1000;
    EXPECT_DOUBLE_EQ(q.pc.value, base_loss.value) << row.reason;
  }
}

TEST(ShellModel, ZeroPowerStopsAtTheLossRatioWithTheSizesWrittenAndTheRestAsItWas) {
  ModelInput in = WorkedExample();
  in.p.Pg = 0;
  DesignQuantities q = Sentinels();
  EXPECT_EQ(StopCode([&] { ShellModel(in.p, in.criterion, in.v, in.GM, q); }), 200);
  DesignQuantities expected = Sentinels();
  expected.s = expected.am = expected.bm = expected.cok = 0;
  expected.Vc = expected.c1 = expected.c2 = 0;
  expected.pc = expected.pk = 0;
  EXPECT_EQ(q, expected) << "pc/pk is 0/0; lw and everything after it are not reached";
}

}  // namespace
}  // namespace trafo
