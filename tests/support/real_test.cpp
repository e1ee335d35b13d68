#include "support/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace trafo {
namespace {

int StopCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

TEST(Real, FaultsOfTheArithmetic) {
  struct Row {
    const char* what;
    std::function<void()> op;
    int code;
  };
  const Real zero = 0, one = 1, big = 1e30;
  const Row rows[] = {
      {"x/0", [&] { (void)(one / zero); }, 200},
      {"0/0", [&] { (void)(zero / zero); }, 200},
      {"ln 0", [&] { (void)Ln(zero); }, 207},
      {"ln of a negative", [&] { (void)Ln(Real(-1)); }, 207},
      {"sqrt(-1)", [&] { (void)Sqrt(Real(-1)); }, 207},
      {"exp(-100): no tiny result", [&] { (void)Exp(Real(-100)); }, 205},
      {"exp(89)", [&] { (void)Exp(Real(89)); }, 205},
      {"exp at exactly 127 ln 2, negative", [&] { (void)Exp(Real(-kExpLimit)); }, 205},
      {"product above MaxReal", [&] { (void)(big * big); }, 205},
      {"sum above MaxReal", [&] { (void)(Real(kMaxReal) + Real(1e31)); }, 205},
      {"quotient above MaxReal", [&] { (void)(big / Real(1e-9)); }, 205},
      {"square above MaxReal", [&] { (void)Sqr(Real(2e19)); }, 205},
      {"exp just inside the limit", [&] { (void)Exp(Real(88.0)); }, 0},
      {"exp(-88) is still a normal value", [&] { (void)Exp(Real(-88.0)); }, 0},
      {"sqrt(0)", [&] { (void)Sqrt(zero); }, 0},
      {"MaxReal itself", [&] { (void)(Real(kMaxReal) * one); }, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(StopCode(row.op), row.code) << row.what;
}

TEST(Real, TinyResultsFlushToUnsignedZero) {
  const Real tiny = 1e-30;
  const Real product = tiny * tiny;  // 1e-60 is below MinReal
  EXPECT_EQ(product.value, 0.0);
  EXPECT_FALSE(std::signbit((Real(-1e-30) * tiny).value));
  EXPECT_FALSE(std::signbit((Real(-1) * Real(0)).value));
  EXPECT_FALSE(std::signbit((-Real(0)).value));
  EXPECT_EQ((Real(kMinReal) * Real(1)).value, kMinReal);  // MinReal itself stays
  EXPECT_EQ((Real(kMinReal) / Real(2)).value, 0.0);
}

TEST(Real, OperationsRoundAsPlainDoubles) {
  const Real a = 0.1, b = 0.2, c = 0.3;
  EXPECT_EQ((a + b).value, 0.1 + 0.2);
  EXPECT_EQ((a * b + c).value, 0.1 * 0.2 + 0.3);  // no fused multiply-add
  EXPECT_EQ(Sqrt(Real(2)).value, std::sqrt(2.0));
  EXPECT_EQ(Exp(Ln(Real(3))).value, std::exp(std::log(3.0)));
  EXPECT_EQ(Sqrt(Real(0)).value, 0.0);
}

TEST(Real, ComparesByValue) {
  EXPECT_TRUE(Real(-1) < Real(0));
  EXPECT_TRUE(Real(0) == Real(-0.0));
  EXPECT_FALSE(Real(2) < Real(2));
  EXPECT_TRUE(Real(2) <= Real(2));
}

}  // namespace
}  // namespace trafo
