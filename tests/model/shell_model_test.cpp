#include <gtest/gtest.h>

#include "model/shell_model.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

TEST(ShellModel, WorkedExampleGivesThePublishedFigures) {
  const struct {
    Criterion criterion;
    Real obj;
    const char* reason;
  } criteria[] = {
      {Criterion::kMass, kShellObj.mass, "specific mass (gk + gc)/Pg, kg per V*A"},
      {Criterion::kVolume, kShellObj.volume, "gk/gk_density + gc/gc_density per V*A"},
  };
  for (const auto& c : criteria) {
    const ModelInput in = WorkedExample(c.criterion);
    DesignQuantities q = Sentinels();
    ShellModel(in.p, in.criterion, in.v, in.GM, q);
    ExpectFigures(q, kShellFigures, c.reason);
    EXPECT_EQ(SixDigits(q.obj), SixDigits(c.obj)) << c.reason;
    EXPECT_DOUBLE_EQ((q.c1 + q.c2).value, q.cok.value) << "c1 and c2 share the window width";
  }
}

TEST(ShellModel, ChangingZChangesTheDesign) {
  ModelInput in = WorkedExample();
  DesignQuantities first, second;
  ShellModel(in.p, in.criterion, in.v, in.GM, first);
  in.v[4] = 3;  // a longer window: a smaller section at the same x and y
  ShellModel(in.p, in.criterion, in.v, in.GM, second);
  EXPECT_LT(second.s, first.s);
  EXPECT_NE(second.obj, first.obj);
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
