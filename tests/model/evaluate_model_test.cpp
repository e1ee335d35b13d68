#include "model/evaluate_model.h"

#include <gtest/gtest.h>

#include <span>

#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

TEST(EvaluateModel, RunsTheModelOfTheChosenTypeAlone) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  const struct {
    TransformerType type;
    std::span<const Figure> figures;
    Real obj;
    const char* name;
  } rows[] = {
      {TransformerType::kShell, kShellFigures, kShellObj.volume, "shell"},
      {TransformerType::kToroidal, kToroidFigures, kToroidObj.volume, "toroid"},
  };
  for (const auto& row : rows) {
    DesignQuantities q = Sentinels();
    EvaluateModel(ProblemOf(row.type, in), in.GM, in.v, q);
    ExpectFigures(q, row.figures, row.name);
    EXPECT_EQ(SixDigits(q.obj), SixDigits(row.obj)) << row.name;
  }
  // The shell's own fields stay as they were: the shell-type model did not run after the toroid's.
  DesignQuantities q = Sentinels();
  EvaluateModel(ProblemOf(TransformerType::kToroidal, in), in.GM, in.v, q);
  EXPECT_EQ(q.Vc, Sentinels().Vc);
  EXPECT_EQ(q.c1, Sentinels().c1);
  EXPECT_EQ(q.c2, Sentinels().c2);
}

TEST(EvaluateModel, RunsAtTheGivenFrequencyLossCoefficient) {
  const ModelInput in = WorkedExample(Criterion::kVolume);
  const Problem problem = ProblemOf(TransformerType::kShell, in);
  DesignQuantities at15, at0;
  EvaluateModel(problem, 1.5, in.v, at15);
  EvaluateModel(problem, 0, in.v, at0);  // (F/F1)^0 = 1: the loss falls by the factor 8^1.5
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
