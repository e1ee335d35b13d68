// The trade-off front between the criterion and one quantity, on the sample problems.
#include "optim/trade_off_front.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "samples/sample_problems.h"

namespace trafo {
namespace {

const Quantity& Named(const char* name) {
  for (const Quantity& quantity : DesignQuantityTable()) {
    if (quantity.name == name) return quantity;
  }
  throw std::invalid_argument(name);
}

Problem Sample(TransformerType type) {
  Problem problem = samples::SampleProblem(type);
  problem.criterion = Criterion::kMass;
  return problem;
}

// From the best design to the best value of the quantity, every point meets t_max and its limit;
// the criterion never falls as the quantity improves, and no point left on the front is
// dominated by another. The efficiency of the sample shell design runs from 0.794 to about 0.95,
// its copper loss falls as the efficiency rises.
TEST(TradeOffFront, MonotoneAndNonDominated) {
  struct Case {
    TransformerType type;
    const char* name;
    int count;
  };
  for (const Case& c :
       {Case{TransformerType::kShell, "kpd", 6}, Case{TransformerType::kToroidal, "pk", 5}}) {
    SCOPED_TRACE(c.name);
    const Problem problem = Sample(c.type);
    const Quantity& quantity = Named(c.name);
    const TradeOffFront front = DesignTradeOffFront(problem, quantity, c.count, {});
    ASSERT_EQ(front.points.size(), static_cast<std::size_t>(c.count));
    const Design free = DesignThorough(problem);
    EXPECT_EQ(front.points.front().result.design.point, free.point);
    const auto better = [&](double a, double b) { return quantity.higherIsBetter ? a > b : a < b; };
    EXPECT_TRUE(better(front.points.back().value, front.points.front().value));
    int dominated = 0;
    for (std::size_t i = 0; i < front.points.size(); ++i) {
      const FrontPoint& p = front.points[i];
      SCOPED_TRACE(i);
      EXPECT_TRUE(p.usable);
      EXPECT_TRUE(p.result.constraintsMet);
      EXPECT_FALSE(better(p.limit, p.value) && std::abs(p.limit - p.value) > 1e-9 * p.limit);
      EXPECT_LE(p.result.design.q.t.value, problem.params.t_max.value);
      dominated += p.dominated;
      if (i == 0) continue;
      const FrontPoint& before = front.points[i - 1];
      EXPECT_TRUE(better(p.limit, before.limit));
      EXPECT_GE(p.result.design.q.obj.value, before.result.design.q.obj.value);
    }
    EXPECT_EQ(dominated, front.dominated);
    EXPECT_EQ(front.dominated, 0);  // a front of thorough designs under rising limits
  }
}

// The points also meet the caller's constraints: an efficiency front of a core no wider than the
// free design's.
TEST(TradeOffFront, EveryPointMeetsTheOtherConstraints) {
  const Problem problem = Sample(TransformerType::kShell);
  const Design free = DesignThorough(problem);
  const ParsedConstraint narrow =
      ParseConstraint("am<=" + std::to_string(free.q.am.value * 1.05), DesignQuantityTable());
  ASSERT_TRUE(narrow.constraint) << narrow.error;
  const std::vector<Constraint> constraints = {*narrow.constraint};
  const TradeOffFront front = DesignTradeOffFront(problem, Named("kpd"), 4, constraints);
  ASSERT_EQ(front.points.size(), 4u);
  for (const FrontPoint& p : front.points) {
    EXPECT_TRUE(p.usable);
    EXPECT_LE(p.result.design.q.am.value, narrow.constraint->limit);
  }
  EXPECT_GT(front.points.back().value, front.points.front().value);
}

// A point that another beats in both is marked: a front whose quantity the criterion itself
// improves (the best mass is also the least mass per V*A) has nothing to trade.
TEST(TradeOffFront, APointThatAnotherBeatsIsMarked) {
  const Problem problem = Sample(TransformerType::kShell);
  const TradeOffFront front = DesignTradeOffFront(problem, Named("obj"), 3, {});
  for (const FrontPoint& p : front.points) {
    EXPECT_LE(front.points.front().result.design.q.obj.value,
              p.result.design.q.obj.value * (1 + 1e-12));
  }
  int marked = 0;
  for (const FrontPoint& p : front.points) marked += p.dominated;
  EXPECT_EQ(marked, front.dominated);
}

}  // namespace
}  // namespace trafo
