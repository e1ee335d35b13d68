// The design as built: buildable where the box allows, never worse than the thorough design wound
// where that one is buildable, the least violating design named by what it breaks where nothing
// can be built, and the requirements met as the thorough search meets them.
#include <gtest/gtest.h>

#include "model/evaluate_model.h"
#include "model/windings.h"
#include "optim/built_search.h"
#include "optim/thorough_search.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

struct AsBuilt {
  Windings w;
  double obj = 0;  // core mass + copper mass as wound, over Pg
};

AsBuilt WoundAt(const Problem& problem, const DesignVector& v, const BuiltTarget& target) {
  DesignQuantities q;
  EvaluateModel(problem, FrequencyLossCoefficient(problem.params), v, q);
  AsBuilt a;
  a.w = DesignWindings(problem, v, q, target.windings, target.options);
  a.obj = ((q.gc + a.w.gk_built) / problem.params.Pg).value;
  return a;
}

TEST(BuiltSearch, SampleDesignsWindAndFitAndBeatTheThoroughDesignWound) {
  const BuiltTarget target{PlainWindings(230, 12), {}};
  for (const TransformerType type : {TransformerType::kShell, TransformerType::kToroidal}) {
    Problem problem = samples::SampleProblem(type);
    problem.criterion = Criterion::kMass;
    SCOPED_TRACE(type == TransformerType::kShell ? "shell" : "toroid");
    const BuiltDesign built = DesignBuilt(problem, {}, target);
    EXPECT_TRUE(built.constrained.constraintsMet);
    EXPECT_EQ(BrokenText(built), "");
    const AsBuilt mine = WoundAt(problem, built.constrained.design.point, target);
    EXPECT_TRUE(mine.w.fits);
    EXPECT_LE(mine.w.t_built, problem.params.t_max);
    const AsBuilt thorough = WoundAt(problem, DesignThorough(problem).point, target);
    if (thorough.w.fits && thorough.w.t_built_met) {
      EXPECT_LE(mine.obj, thorough.obj);
    } else {
      EXPECT_FALSE(thorough.w.t_built_met) << "the thorough toroid overheats as wound";
    }
  }
}

TEST(BuiltSearch, NothingBuildableGivesTheLeastViolatingDesignAndWhatItBreaks) {
  const BuiltTarget target{PlainWindings(230, 12), {}};
  const struct {
    double t_max;
    double hole_share;
    const char* broken;
    const char* reason;
  } rows[] = {
      {1, 0.25, "overheat as built", "no transformer of the box stays within 1 degC"},
      {50, 0.99, "fit", "no toroid leaves 99 % of its hole free"},
  };
  for (const auto& row : rows) {
    Problem problem = samples::SampleProblem(TransformerType::kToroidal);
    problem.criterion = Criterion::kMass;
    problem.params.t_max = row.t_max;
    BuiltTarget t = target;
    t.options.build.hole_share = row.hole_share;
    const BuiltDesign built = DesignBuilt(problem, {}, t);
    EXPECT_FALSE(built.constrained.constraintsMet) << row.reason;
    EXPECT_GT(built.constrained.violation, 0) << row.reason;
    EXPECT_TRUE(built.constrained.design.summary.requirementsBroken) << row.reason;
    EXPECT_NE(BrokenText(built).find(row.broken), std::string::npos) << BrokenText(built);
  }
}

TEST(BuiltSearch, RequirementsHoldAsTheyDoForTheThoroughSearch) {
  Problem problem = samples::SampleProblem(TransformerType::kShell);
  problem.criterion = Criterion::kMass;
  const BuiltTarget target{PlainWindings(230, 12), {}};
  const BuiltDesign free = DesignBuilt(problem, {}, target);
  const double am = free.constrained.design.q.am.value;
  std::vector<Constraint> constraints;
  for (const Quantity& q : DesignQuantityTable()) {
    if (q.name == "am") constraints.push_back({q, Bound::kAtMost, 0.95 * am, "am<=..."});
  }
  const BuiltDesign bound = DesignBuilt(problem, constraints, target);
  EXPECT_TRUE(bound.constrained.constraintsMet);
  EXPECT_LE(bound.constrained.design.q.am.value, 0.95 * am);
  EXPECT_GE(WoundAt(problem, bound.constrained.design.point, target).obj,
            WoundAt(problem, free.constrained.design.point, target).obj)
      << "a narrower core costs mass";
}

}  // namespace
}  // namespace trafo
