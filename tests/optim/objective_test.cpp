// The penalised objective and the best-point record, on the transformer models.
#include <gtest/gtest.h>

#include "model/models.h"
#include "optim/optim.h"
#include "tests/optim/problems.h"

namespace trafo {
namespace {

const Values kExample = {1.2, 3, 1, 1.5, 2};  // overheats by some 18 degC as a shell-type design

TEST(Objective, PenaltyOnlyForAStrictOverheat) {
  RunState run = Problem(TransformerType::kShell);
  run.GM = 1.5;
  EvaluateModel(run, Point(kExample));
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
    run.params.t_max = row.t_max;
    EXPECT_EQ(Objective(run, Point(kExample)).value, row.value) << row.reason;
    EXPECT_EQ(run.q.t.value, t) << "the model's quantities stay those of the point";
  }
}

TEST(Objective, RecordKeepsTheEarliestPointOfTheLeastValue) {
  // The toroidal model ignores z, so points that differ only in z tie.
  RunState run = Problem(TransformerType::kToroidal);
  run.GM = 1.5;
  const Values first = {1, 3, 1, 1.5, 2}, sameButZ = {1, 3, 1, 1.5, 3.5};
  const Values hot = {1.5, 6, 0.5, 0.5, 2};  // high induction and current density: overheats
  const Real value = Objective(run, Point(first));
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
    Objective(run, Point(row.point));
    EXPECT_EQ(run.best.bestPen.value, value.value) << row.reason;
    EXPECT_EQ(ValuesOf(run.best.bestX), first) << row.reason;
  }
  EXPECT_GT(Objective(run, Point(hot)).value, 1e5) << "the hot point does overheat";
}

TEST(Objective, RecordTakesABetterPointWithItsPenalisedValue) {
  RunState run = Problem(TransformerType::kShell);
  run.GM = 1.5;
  const Real hotValue = Objective(run, Point(kExample));  // overheats: penalised
  EXPECT_EQ(run.best.bestPen.value, hotValue.value) << "anything below 1e10 is taken at first";
  const Values cool = {0.6, 2, 1, 1.5, 2};
  const Real coolValue = Objective(run, Point(cool));
  ASSERT_LT(coolValue, hotValue);
  EXPECT_EQ(run.best.bestPen.value, coolValue.value);
  EXPECT_EQ(ValuesOf(run.best.bestX), cool);
}

}  // namespace
}  // namespace trafo
