#include <gtest/gtest.h>

#include <cmath>

#include "model/toroid_model.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

// Points with positive b, j, x and y across the usual ranges of a search box.
const DesignVector kPositivePoints[] = {
    {{1.2, 3, 1, 1.5, 2}},
    {{0.3, 0.5, 0.2, 0.1, 7}},
    {{1.8, 12, 6, 9, 0.01}},
    {{0.01, 40, 0.05, 30, -3}},
};

TEST(ToroidModel, WorkedExampleInputsGiveTheCrossCheckedFigures) {
  const struct {
    Criterion criterion;
    Real obj;
  } criteria[] = {{Criterion::kMass, kToroidObj.mass}, {Criterion::kVolume, kToroidObj.volume}};
  for (const auto& c : criteria) {
    const ModelInput in = WorkedExample(c.criterion);
    DesignQuantities q;
    ToroidModel(in.p, in.criterion, in.v, in.GM, q);
    ExpectFigures(q, kToroidFigures, "toroid");
    EXPECT_EQ(SixDigits(q.obj), SixDigits(c.obj));
  }
}

TEST(ToroidModel, ZHasNoEffectAndTheShellFieldsStayAsTheyWere) {
  ModelInput in = WorkedExample();
  DesignQuantities first = Sentinels();
  ToroidModel(in.p, in.criterion, in.v, in.GM, first);
  in.v[4] = -1000;  // z enters no step, so not even a negative z stops
  DesignQuantities second = Sentinels();
  ToroidModel(in.p, in.criterion, in.v, in.GM, second);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.Vc, Sentinels().Vc);
  EXPECT_EQ(first.c1, Sentinels().c1);
  EXPECT_EQ(first.c2, Sentinels().c2);
}

TEST(ToroidModel, SizesFollowTheCoreSectionAndTheMeanCircle) {
  for (const DesignVector& v : kPositivePoints) {
    ModelInput in = WorkedExample();
    in.v = v;
    DesignQuantities q;
    ToroidModel(in.p, in.criterion, in.v, in.GM, q);
    const double rounding = 1e-13;
    EXPECT_NEAR((q.am * q.bm / q.s).value, 1, rounding) << "am*bm = s at b=" << v[0].value;
    EXPECT_NEAR((q.bm / q.am / v.y()).value, 1, rounding) << "bm/am = y at b=" << v[0].value;
    EXPECT_NEAR(((q.am / 2 + q.cok / 2) * 6.28318 / q.lw).value, 1, rounding)
        << "lw is the mean circle of the ring at b=" << v[0].value;
  }
}

TEST(ToroidModel, WindingsThatOverfillTheHoleStop) {
  const struct {
    Real Ko;
    const char* reason;
  } rows[] = {
      {1.2, "the second winding does not fit (under the root: r0^2 (1 - Ko))"},
      {2.5, "already the first does not fit (u Ko above 1)"},
  };
  for (const auto& row : rows) {
    for (const DesignVector& v : kPositivePoints) {
      ModelInput in = WorkedExample();
      in.p.Ko = row.Ko;
      in.p.R = 1;
      in.v = v;
      DesignQuantities q;
      EXPECT_EQ(StopCode([&] { ToroidModel(in.p, in.criterion, in.v, in.GM, q); }), 207)
          << row.reason << " at b=" << v[0].value;
    }
  }
}

TEST(ToroidModel, WindingsThatNearlyFillTheHoleEvaluate) {
  for (const DesignVector& v : kPositivePoints) {
    ModelInput in = WorkedExample();
    in.p.Ko = 0.999;
    in.p.R = 1;
    in.v = v;
    DesignQuantities q;
    EXPECT_EQ(StopCode([&] { ToroidModel(in.p, in.criterion, in.v, in.GM, q); }), 0)
        << "at b=" << v[0].value;
    EXPECT_GT(q.t, Real(0));
  }
}

}  // namespace
}  // namespace trafo
