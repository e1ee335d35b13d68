#include <gtest/gtest.h>

#include "model/models.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

RunState WorkedExampleRun(TransformerType type) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  RunState run;
  run.params = in.p;
  run.criterion = in.criterion;
  run.GM = in.GM;
  run.type = type;
  run.q = Sentinels();
  return run;
}

TEST(EvaluateModel, RunsTheModelOfTheChosenTypeIntoTheRunsQuantities) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  const struct {
    TransformerType type;
    const char* reason;
  } rows[] = {
      {TransformerType::kToroidal, "toroid: Vc, c1, c2 keep their values"},
      {TransformerType::kShell, "shell: every field written"},
  };
  for (const auto& row : rows) {
    RunState run = WorkedExampleRun(row.type);
    EvaluateModel(run, in.v);
    DesignQuantities expected = Sentinels();
    Evaluate(row.type, in, expected);
    EXPECT_EQ(run.q, expected) << row.reason;
  }
}

TEST(EvaluateModel, ToroidLeavesTheCoreVolumeAndTheShellSetsIt) {
  const DesignVector v = WorkedExample().v;
  RunState toroid = WorkedExampleRun(TransformerType::kToroidal);
  EvaluateModel(toroid, v);
  EXPECT_EQ(toroid.q.Vc, Sentinels().Vc);
  RunState shell = WorkedExampleRun(TransformerType::kShell);
  EvaluateModel(shell, v);
  EXPECT_EQ(SixDigits(shell.q.Vc), SixDigits(2.91483e-05));
}

TEST(EvaluateModel, ReadsGMFromTheRun) {
  RunState run = WorkedExampleRun(TransformerType::kShell);
  const DesignVector v = WorkedExample().v;
  EvaluateModel(run, v);
  const Real loss_at_15 = run.q.pc;
  run.GM = 0;  // (F/F1)^0 = 1: the loss falls by the factor 8^1.5
  EvaluateModel(run, v);
  EXPECT_NEAR((loss_at_15 / run.q.pc).value, 22.627417, 1e-6);
}

}  // namespace
}  // namespace trafo
