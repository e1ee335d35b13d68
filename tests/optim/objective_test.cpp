// The penalised objective and the best-point record, on the transformer models.
#include "optim/objective.h"

#include <gtest/gtest.h>

#include "model/evaluate_model.h"
#include "samples/sample_problems.h"
#include "tests/optim/points.h"

namespace trafo {
namespace {

using samples::SampleProblem;

// One problem's objective at GM 1.5, with its record and the model's quantities of the last point.
struct ObjectiveRun {
  Problem problem;
  Real GM = 1.5;
  DesignQuantities q;
  BestRecord best;

  Real operator()(const Values& v) { return Objective(problem, GM, Point(v), q, best); }
};

const Values kExample = {1.2, 3, 1, 1.5, 2};  // overheats by some 18 degC as a shell-type design

TEST(Objective, PenaltyOnlyForAStrictOverheat) {
  ObjectiveRun run;
  run.problem = SampleProblem(TransformerType::kShell);
  EvaluateModel(run.problem, run.GM, Point(kExample), run.q);
  const double t = run.q.t.value, obj = run.q.obj.value;
  ASSERT_GT(t, 1);
  struct Row {
    double t_max, value;
    const char* reason;
  };
  const Row rows[] = {
      {t, obj, "t equal to t_max: no penalty, the value is obj itself"},
      {t - 0.5, 50000 + obj, "half a degree over: 1e5 per degree on top of obj"},
      {t + 10, obj, "ten degrees to spare: the negative difference meets weight 0"},
  };
  for (const Row& row : rows) {
    run.problem.params.t_max = row.t_max;
    EXPECT_EQ(run(kExample).value, row.value) << row.reason;
    EXPECT_EQ(run.q.t.value, t) << "the model's quantities stay those of the point";
  }
}

TEST(Objective, RecordKeepsTheEarliestPointOfTheLeastValue) {
  // The toroidal model ignores z, so points that differ only in z tie.
  ObjectiveRun run;
  run.problem = SampleProblem(TransformerType::kToroidal);
  const Values first = {1, 3, 1, 1.5, 2}, sameButZ = {1, 3, 1, 1.5, 3.5};
  const Values hot = {1.5, 6, 0.5, 0.5, 2};  // high induction and current density: overheats
  const Real value = run(first);
  struct Row {
    Values point;
    const char* reason;
  };
  const Row rows[] = {
      {sameButZ, "a tie leaves the record"},
      {hot, "a worse point leaves the record"},
      {first, "the same point again leaves it too"},
  };
  for (const Row& row : rows) {
    run(row.point);
    EXPECT_EQ(run.best.bestPen.value, value.value) << row.reason;
    EXPECT_EQ(ValuesOf(run.best.bestX), first) << row.reason;
  }
  EXPECT_GT(run(hot).value, 1e5) << "the hot point does overheat";
}

TEST(Objective, RecordTakesABetterPointWithItsPenalisedValue) {
  ObjectiveRun run;
  run.problem = SampleProblem(TransformerType::kShell);
  const Real hotValue = run(kExample);  // overheats: penalised
  EXPECT_EQ(run.best.bestPen.value, hotValue.value) << "anything below 1e10 is taken at first";
  const Values cool = {0.6, 2, 1, 1.5, 2};
  const Real coolValue = run(cool);
  ASSERT_LT(coolValue, hotValue);
  EXPECT_EQ(run.best.bestPen.value, coolValue.value);
  EXPECT_EQ(ValuesOf(run.best.bestX), cool);
}

}  // namespace
}  // namespace trafo
