// The multi-start driver on the transformer models, watched through the objective it calls.
#include "optim/multi_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/models.h"
#include "optim/optim.h"
#include "tests/optim/problems.h"

namespace trafo {
namespace {

constexpr size_t kSearchEvaluations = 151;  // a search in which no exploration succeeds

struct Evaluation {
  DesignVector v;
  Real value;
};

// Objective, keeping every point that the searches evaluate, in order.
struct Watched {
  std::vector<Evaluation> evaluations;

  Real operator()(RunState& run, DesignVector v) {
    const Real value = Objective(run, v);
    evaluations.push_back({v, value});
    return value;
  }
};

int StopCode(RunState& run, Watched& watched) {
  try {
    MultiStart(run, watched);
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

// A toroid with b, j, x and y pinned: z has no effect on the model, so every point of every search
// has the same value, each search fails every exploration, and its start is the first of its
// 151 evaluations.
RunState PinnedToroid() {
  RunState run = Problem(TransformerType::kToroidal);
  run.box = Box({1, 3, 1, 1.5, 0}, {1, 3, 1, 1.5, 1});
  return run;
}

TEST(MultiStart, StartsAtAccumulatedTenthsOfTheDiagonal) {
  RunState run = PinnedToroid();
  Watched watched;
  MultiStart(run, watched);
  ASSERT_EQ(watched.evaluations.size(), 9 * kSearchEvaluations);
  // With z running from 0 to 1 the start's z is the fraction itself.
  struct Row {
    double frac;
    const char* reason;
  };
  const Row rows[] = {
      {0.1, ""},
      {0.2, ""},
      {0.30000000000000004, "three tenths added up lie above 0.3"},
      {0.4, ""},
      {0.5, ""},
      {0.6, ""},
      {0.7, ""},
      {0.7999999999999999, "eight tenths added up lie below 0.8"},
      {0.8999999999999999, "nine tenths added up lie below 0.9"},
  };
  for (size_t i = 0; i < 9; ++i) {
    const DesignVector& start = watched.evaluations[i * kSearchEvaluations].v;
    EXPECT_EQ(ValuesOf(start), (Values{1, 3, 1, 1.5, rows[i].frac}))
        << "search " << i + 1 << " " << rows[i].reason;
  }
  for (const Evaluation& e : watched.evaluations) {
    Values seen = ValuesOf(e.v);
    seen[4] = 0;  // z alone is free
    ASSERT_EQ(seen, (Values{1, 3, 1, 1.5, 0})) << "pinned coordinates keep their values";
  }
}

TEST(MultiStart, OnlyAStrictlyBetterFinalPointReplacesXbest) {
  // All nine searches end with the same obj, so the first search's result stays.
  struct Row {
    double bestObj;  // the best before the first search
    Values Xstart;   // left by the driver
    const char* reason;
  };
  const Row rows[] = {
      {1e5, {1, 3, 1, 1.5, 0.1}, "the first search's result; the eight ties leave it"},
      {1e-9, {0, 0, 0, 0, 0}, "no search beats the best it started with: Xbest stays zero"},
  };
  for (const Row& row : rows) {
    RunState run = PinnedToroid();
    run.bestObj = row.bestObj;
    Watched watched;
    MultiStart(run, watched);
    EXPECT_EQ(ValuesOf(run.Xstart), row.Xstart) << row.reason;
    EXPECT_EQ(ValuesOf(run.Xbest), row.Xstart) << row.reason;
  }
}

TEST(MultiStart, FrequencyLossCoefficientAtTheWorkingFrequency) {
  // Between (Fn, GMH) = (50, 1.3) and (Fv, GMK) = (1000, 1.7).
  struct Row {
    double F, GM;
    const char* reason;
  };
  const Row rows[] = {
      {50, 1.3, "F = Fn gives GMH exactly"},
      {1000, 1.7, "F = Fv: the product divided back by Fv - Fn happens to give GMK here"},
      {400, 1.4473684210526316, "the usual case"},
      {999, 1.699578947368421,
       "the product of the differences is divided; the ratio first would give ...209"},
  };
  for (const Row& row : rows) {
    RunState run = PinnedToroid();
    run.params.F = row.F;
    MultiStart(run);
    EXPECT_EQ(run.GM.value, row.GM) << row.reason;
  }
}

TEST(MultiStart, EqualFrequenciesStopBeforeTheFirstSearch) {
  RunState run = Problem(TransformerType::kShell);
  run.params.Fv = run.params.Fn;
  Watched watched;
  EXPECT_EQ(StopCode(run, watched), 200);
  EXPECT_TRUE(watched.evaluations.empty());
  EXPECT_EQ(run.best.bestPen.value, 1e10);
}

class RealisticProblem : public testing::TestWithParam<TransformerType> {};

TEST_P(RealisticProblem, FindsACoolDesignThatNoNeighbourAtTheLastStepImproves) {
  RunState run = Problem(GetParam());
  Watched watched;
  MultiStart(run, watched);
  const size_t evaluations = watched.evaluations.size();
  RecordProperty("objective_evaluations", static_cast<int>(evaluations));
  EXPECT_GE(evaluations, 9 * kSearchEvaluations);

  // The record is the earliest least value over all nine searches.
  const Evaluation* least = &watched.evaluations.front();
  for (const Evaluation& e : watched.evaluations) {
    if (e.value < least->value) least = &e;
  }
  EXPECT_EQ(run.best.bestPen.value, least->value.value);
  EXPECT_EQ(ValuesOf(run.best.bestX), ValuesOf(least->v));

  const DesignVector found = run.Xstart;
  EXPECT_EQ(ValuesOf(found), ValuesOf(run.Xbest));
  EvaluateModel(run, found);
  EXPECT_EQ(run.bestObj.value, run.q.obj.value);
  EXPECT_LE(run.q.t, run.params.t_max) << "the box holds designs that do not overheat";

  const Real value = Objective(run, found);
  const double step = 0x1p-14;
  for (int k = 0; k < kDesignVariables; ++k) {
    for (double direction : {1.0, -1.0}) {
      DesignVector neighbour = found;
      neighbour[k] = std::fmin(std::fmax(found[k].value + direction * step, run.box.Lo[k].value),
                               run.box.Hi[k].value);
      EXPECT_GE(Objective(run, neighbour).value, value.value)
          << "coordinate " << k << " step " << direction;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothTypes, RealisticProblem,
                         testing::Values(TransformerType::kShell, TransformerType::kToroidal),
                         [](const auto& info) {
                           return info.param == TransformerType::kShell ? "Shell" : "Toroidal";
                         });

}  // namespace
}  // namespace trafo
