// The search box in shares of its sides, as the thorough, as-built and trade-off searches move.
#include "optim/box_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trafo {
namespace {

TEST(BoxScaling, SharesRunFromTheLowerToTheUpperBoundAndBack) {
  SearchBox box;
  const struct {
    double lo, hi;
    const char* reason;
  } sides[] = {
      {0.3, 1.8, "in order"},
      {12, 0.5, "bounds given the other way round"},
      {0.7, 2.9, "where lo + (hi - lo) rounds above hi"},
      {-4, 4, "a side through zero"},
      {1.2, 1.2, "a side of zero width"},
  };
  for (int k = 0; k < kDesignVariables; ++k) box.Lo[k] = sides[k].lo, box.Hi[k] = sides[k].hi;
  const OrderedBox ordered = InOrder(box);
  for (int k = 0; k < kDesignVariables; ++k) {
    SCOPED_TRACE(sides[k].reason);
    const double lo = std::min(sides[k].lo, sides[k].hi), hi = std::max(sides[k].lo, sides[k].hi);
    EXPECT_EQ(ordered.lo[k].value, lo);
    EXPECT_EQ(ordered.hi[k].value, hi);
    EXPECT_EQ(AtShare(ordered, k, 0), lo);
    EXPECT_EQ(AtShare(ordered, k, 1), hi) << "held to the side";
    EXPECT_EQ(AtShare(ordered, k, 0.5), lo + 0.5 * (hi - lo));
    if (lo < hi) {
      EXPECT_EQ(ShareOf(ordered, k, lo), 0);
      EXPECT_EQ(ShareOf(ordered, k, hi), 1);
      EXPECT_NEAR(ShareOf(ordered, k, AtShare(ordered, k, 0.25)), 0.25, 1e-15);
      EXPECT_EQ(ShareOf(ordered, k, lo - 1), 0) << "a value below the side";
      EXPECT_EQ(ShareOf(ordered, k, hi + 1), 1) << "a value above the side";
    } else {
      EXPECT_EQ(ShareOf(ordered, k, lo), 0) << "no division by the zero width";
      EXPECT_EQ(ShareOf(ordered, k, lo + 1), 0);
    }
  }
}

}  // namespace
}  // namespace trafo
