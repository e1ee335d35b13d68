// Real: the number type of every quantity of the models, the objective and the searches.
//
// An IEEE double whose results are held to the range of the program's original 6-byte real:
//   - a result whose magnitude exceeds kMaxReal stops the run with code 205;
//   - a non-zero result whose magnitude is below kMinReal becomes 0, without a fault;
//   - + - * / never give -0 (a zero result is +0); Sqrt, unchecked for the sign, keeps Sqrt(-0) -0.
// Division by zero (0/0 too) stops with 200; the square root of a negative number and the
// logarithm of a number that is not positive stop with 207; the exponential of x stops with 205
// whenever |x| >= 127 ln 2, also for a negative x (where a tiny result would otherwise come out).
//
// Each operator is one rounded double operation followed by the range check, so a formula written
// with Reals rounds exactly as written, left to right (the build turns contraction off).
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>

#include "support/stop.h"

namespace trafo {

inline constexpr double kMaxReal = 0x1.fffffffffep+126;  // (2 - 2^-39) * 2^126
inline constexpr double kMinReal = 0x1p-128;
inline constexpr double kExpLimit = 127 * 0.69314718055994530942;  // 127 ln 2, about 88.03

[[noreturn, gnu::cold, gnu::noinline]] void RaiseRealFault(int code,
                                                           Where where = Where::current());

struct Real {
  double value = 0.0;

  constexpr Real() = default;
  // Constants of the formulas and values that were range-checked when read.
  constexpr Real(double v) : value(v) {}  // NOLINT(google-explicit-constructor)

  friend constexpr bool operator==(Real a, Real b) { return a.value == b.value; }
  friend constexpr std::partial_ordering operator<=>(Real a, Real b) { return a.value <=> b.value; }
};

namespace real_detail {

// The 32 bits of a double below its sign (the exponent and the top 21 bits of the fraction; one
// shift drops the rest) order as the magnitudes do, infinity above every finite value and NaN
// above infinity.
constexpr std::uint32_t HighMagnitudeBits(double r) {
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(r) >> 31);
}

// MinReal's dropped bits are all 0, so at that end the high bits decide exactly.
inline constexpr std::uint32_t kMinRealHigh = HighMagnitudeBits(kMinReal);
inline constexpr std::uint32_t kMaxRealHigh = HighMagnitudeBits(kMaxReal);

// False for the usual result, whose magnitude lies in [MinReal, MaxReal] by its high bits alone:
// one unsigned comparison, on the integer side, so that the result itself goes on unchanged and
// the test adds nothing to the chain of dependent floating-point operations. True for zero, tiny,
// too large, infinite and NaN results, and for the few that share MaxReal's high bits.
[[gnu::always_inline]] inline bool MayLieOutsideRange(double r) {
  return HighMagnitudeBits(r) - kMinRealHigh >= kMaxRealHigh - kMinRealHigh;
}

// The full range check, for the results that MayLieOutsideRange picks out.
[[gnu::always_inline]] inline Real CheckedInFull(double r) {
  const double magnitude = std::fabs(r);
  if (!(magnitude <= kMaxReal)) RaiseRealFault(kStopOutOfRange);
  if (magnitude < kMinReal) return Real{0.0};  // also turns -0 into 0
  return Real{r};
}

}  // namespace real_detail

// Holds a computed double to the range of Real.
[[gnu::always_inline]] inline Real Checked(double r) {
  if (real_detail::MayLieOutsideRange(r)) [[unlikely]] {
    return real_detail::CheckedInFull(r);
  }
  return Real{r};
}

[[gnu::always_inline]] inline Real operator+(Real a, Real b) {
  return Checked(a.value + b.value);
}
[[gnu::always_inline]] inline Real operator-(Real a, Real b) {
  return Checked(a.value - b.value);
}
[[gnu::always_inline]] inline Real operator*(Real a, Real b) {
  return Checked(a.value * b.value);
}
// A zero divisor gives an infinite or NaN quotient (no trap is enabled), so it is looked for only
// among the quotients that the range test lets through, before their range.
[[gnu::always_inline]] inline Real operator/(Real a, Real b) {
  const double r = a.value / b.value;
  if (real_detail::MayLieOutsideRange(r)) [[unlikely]] {
    if (b.value == 0.0) RaiseRealFault(kStopDivisionByZero);
    return real_detail::CheckedInFull(r);
  }
  return Real{r};
}
[[gnu::always_inline]] inline Real operator-(Real a) {
  return Checked(-a.value);
}

inline Real& operator+=(Real& a, Real b) {
  return a = a + b;
}
inline Real& operator-=(Real& a, Real b) {
  return a = a - b;
}
inline Real& operator*=(Real& a, Real b) {
  return a = a * b;
}
inline Real& operator/=(Real& a, Real b) {
  return a = a / b;
}

inline Real Abs(Real a) {
  return Real{std::fabs(a.value)};
}
inline Real Sqr(Real a) {  // Used by tests.
  return a * a;
}

inline Real Sqrt(Real a) {
  if (a.value < 0.0) RaiseRealFault(kStopInvalidOperation);
  return Real{std::sqrt(a.value)};
}

inline Real Ln(Real a) {
  if (!(a.value > 0.0)) RaiseRealFault(kStopInvalidOperation);
  return Checked(std::log(a.value));
}

inline Real Exp(Real a) {
  if (!(std::fabs(a.value) < kExpLimit)) RaiseRealFault(kStopOutOfRange);
  return Checked(std::exp(a.value));
}

}  // namespace trafo
