// Both design methods end with the summary of the design they return, so that every output reads
// the same.
#include <gtest/gtest.h>

#include <string>

#include "optim/design_transformer.h"
#include "optim/thorough_search.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

TEST(DesignResult, CarriesTheSummaryOfItsPoint) {
  Problem problem = samples::SampleProblem(TransformerType::kShell);
  problem.box.Hi[0] = 0.3;  // b held below its optimum
  problem.params.F = 40;    // below Fn
  using Method = Design (*)(const Problem&);
  for (const Method method : {Method{&DesignTransformer}, Method{&DesignThorough}}) {
    const Design design = method(problem);
    EXPECT_EQ(design.summary, SummarizeDesign(problem, design.point, design.q));
    EXPECT_NE(OnBoundsText(design.summary).find("b_hi"), std::string::npos)
        << OnBoundsText(design.summary);
    EXPECT_EQ(NotesText(design.summary), "F_extrapolated");
  }
}

// A negative heat transfer alpha makes the overheat negative: the summary says so, while t_met
// keeps the dialogue's meaning (t does not exceed t_max), so that trafo shows what it always
// showed; the engine's rows count such a design as t not met.
TEST(DesignResult, TellsANegativeOverheatApart) {
  for (const TransformerType type : {TransformerType::kShell, TransformerType::kToroidal}) {
    Problem problem = samples::SampleProblem(type);
    problem.params.alpha = -problem.params.alpha;
    const Design design = DesignTransformer(problem);
    EXPECT_LT(design.q.t.value, 0);
    EXPECT_TRUE(design.summary.negativeOverheat);
    EXPECT_TRUE(design.summary.tMet);
    EXPECT_NE(NotesText(design.summary).find("negative_overheat"), std::string::npos);
    problem.params.alpha = -problem.params.alpha;
    EXPECT_FALSE(DesignTransformer(problem).summary.negativeOverheat);
  }
}

}  // namespace
}  // namespace trafo
