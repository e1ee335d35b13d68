#include "model/evaluate_model.h"

#include <gtest/gtest.h>

#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

Problem WorkedExampleProblem(TransformerType type) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  Problem problem;
  problem.params = in.p;
  problem.criterion = in.criterion;
  problem.type = type;
  return problem;
}

TEST(EvaluateModel, RunsTheModelOfTheChosenType) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  const struct {
    TransformerType type;
    const char* reason;
  } rows[] = {
      {TransformerType::kToroidal, "toroid: Vc, c1, c2 keep their values"},
      {TransformerType::kShell, "shell: every field written"},
  };
  for (const auto& row : rows) {
    DesignQuantities q = Sentinels();
    EvaluateModel(WorkedExampleProblem(row.type), in.GM, in.v, q);
    DesignQuantities expected = Sentinels();
    Evaluate(row.type, in, expected);
    EXPECT_EQ(q, expected) << row.reason;
  }
}

TEST(EvaluateModel, RunsAtTheGivenFrequencyLossCoefficient) {
  const Problem problem = WorkedExampleProblem(TransformerType::kShell);
  const DesignVector v = WorkedExample().v;
  DesignQuantities at15, at0;
  EvaluateModel(problem, 1.5, v, at15);
  EvaluateModel(problem, 0, v, at0);  // (F/F1)^0 = 1: the loss falls by the factor 8^1.5
  EXPECT_NEAR((at15.pc / at0.pc).value, 22.627417, 1e-6);
}

TEST(FrequencyLossCoefficient, IsLinearBetweenTheTwoGivenFrequencies) {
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
  ParameterSet p;
  p.Fn = 50;
  p.Fv = 1000;
  p.GMH = 1.3;
  p.GMK = 1.7;
  for (const Row& row : rows) {
    p.F = row.F;
    EXPECT_EQ(FrequencyLossCoefficient(p).value, row.GM) << row.reason;
  }
  p.Fv = p.Fn;
  EXPECT_EQ(StopCode([&] { FrequencyLossCoefficient(p); }), 200) << "Fv = Fn divides by zero";
}

}  // namespace
}  // namespace trafo
