#include "support/real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tests/testing/stop_code.h"

namespace trafo {
namespace {

// Operands that the compiler cannot fold: it has to compute with them as the program would.
volatile double kEpsilon = 0x1p-27;
volatile double kHalf = 0.5;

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

// Results on either side of the edges of the range, where the leading bits of a result alone do
// not decide, and zero divisors among operands that would give a fault of their own.
TEST(Real, ResultsAtTheEdgesOfTheRange) {
  const double nan = std::nan("");
  const double below_max = std::nextafter(kMaxReal, 0.0);
  // The least magnitude that agrees with MaxReal in every bit but the last 31.
  const double least_with_max_high_bits =
      std::bit_cast<double>(std::bit_cast<std::uint64_t>(kMaxReal) & ~std::uint64_t{0x7fffffff});
  struct Row {
    const char* what;
    std::function<Real()> op;
    int code;
    double value;  // compared bit for bit, so the sign of a zero counts
  };
  const Row rows[] = {
      {"just above MaxReal", [] { return Real(std::nextafter(kMaxReal, 1.0e300)) * Real(1); }, 205,
       0},
      {"just below MaxReal", [&] { return Real(below_max) * Real(1); }, 0, below_max},
      {"MaxReal with its last 31 bits cleared",
       [&] { return Real(least_with_max_high_bits) * Real(1); }, 0, least_with_max_high_bits},
      {"negative MaxReal", [] { return Real(-kMaxReal) * Real(1); }, 0, -kMaxReal},
      {"just below MinReal", [] { return Real(std::nextafter(kMinReal, 0.0)) * Real(1); }, 0, 0},
      {"negative MinReal", [] { return Real(-kMinReal) * Real(1); }, 0, -kMinReal},
      {"a NaN operand", [&] { return Real(nan) + Real(1); }, 205, 0},
      {"an infinite operand", [] { return Real(HUGE_VAL) - Real(1); }, 205, 0},
      {"division by negative zero", [] { return Real(1) / Real(-0.0); }, 200, 0},
      {"NaN divided by zero: the divisor decides", [&] { return Real(nan) / Real(0); }, 200, 0},
      {"NaN divided by a number", [&] { return Real(nan) / Real(2); }, 205, 0},
      {"zero divided by a negative number", [] { return Real(0) / Real(-2); }, 0, 0},
      {"a tiny quotient", [] { return Real(kMinReal) / Real(4); }, 0, 0},
      {"a quotient just below MaxReal", [&] { return Real(below_max) / Real(1); }, 0, below_max},
  };
  for (const Row& row : rows) {
    Real result = -1;
    EXPECT_EQ(StopCode([&] { result = row.op(); }), row.code) << row.what;
    if (row.code == 0) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(result.value), std::bit_cast<std::uint64_t>(row.value))
          << row.what;
    }
  }
}

// (1 + 2^-27)(1 - 2^-27) = 1 - 2^-54 rounds to 1, and 1 - 0.5 is 0.5. A fused multiply-add
// would round only once, to 0.5 - 2^-54: the build would then no longer round each operation as
// written, and designs would differ between machines.
TEST(Real, AProductIsRoundedBeforeTheNextOperation) {
  const Real epsilon = kEpsilon;
  const Real a = Real(1) + epsilon;
  const Real b = Real(1) - epsilon;
  const Real half = kHalf;
  EXPECT_EQ((a * b - half).value, 0.5);
  Real sum = half;
  sum -= a * b;
  EXPECT_EQ(sum.value, -0.5) << "compound assignment";
  // The same on plain doubles, as the code around the models computes with them: this target
  // gets -ffp-contract=off from the support library, or the compiler may fuse where the machine
  // has the instruction.
  const double e = kEpsilon;
  EXPECT_EQ((1 + e) * (1 - e) - kHalf, 0.5) << "plain doubles";
}

TEST(Real, OperationsRoundAsPlainDoubles) {
  const Real a = 0.1, b = 0.2;
  EXPECT_EQ((a + b).value, 0.1 + 0.2);
  EXPECT_EQ(Sqrt(Real(2)).value, std::sqrt(2.0));
  EXPECT_EQ(Exp(Ln(Real(3))).value, std::exp(std::log(3.0)));
  EXPECT_EQ(Sqrt(Real(0)).value, 0.0);
}

}  // namespace
}  // namespace trafo
