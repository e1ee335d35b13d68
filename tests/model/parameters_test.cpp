// The table of a problem's inputs: each name addresses one value, and a bound's name is its
// variable's.
#include "model/parameters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace trafo {
namespace {

TEST(Parameters, EachNameAddressesOneValue) {
  std::set<std::string_view> names;
  std::set<const Real*> values;
  Problem problem;
  for (int k = 0; k < kParameterCount; ++k) {
    names.insert(kParameters[k].name);
    values.insert(&ParameterAt(problem.params, k));
  }
  for (int k = 0; k < kBoundCount; ++k) {
    names.insert(kBounds[k].name);
    values.insert(&BoundAt(problem.box, k));
  }
  EXPECT_EQ(names.size(), std::size_t{kParameterCount + kBoundCount});
  EXPECT_EQ(values.size(), std::size_t{kParameterCount + kBoundCount});
  EXPECT_FALSE(names.contains(""));
}

TEST(Parameters, ABoundIsNamedAfterItsVariable) {
  for (const BoundInfo& bound : kBounds) {
    const std::string variable(kDesignVariableNames[bound.variable]);
    EXPECT_EQ(bound.name, variable + (bound.upper ? "_hi" : "_lo"));
    EXPECT_EQ(bound.unit, kBounds[2 * bound.variable].unit) << "both bounds of " << variable;
  }
  Problem problem;
  BoundAt(problem.box, 3) = 7;  // j_hi
  EXPECT_EQ(problem.box.Hi.j(), 7);
}

}  // namespace
}  // namespace trafo
