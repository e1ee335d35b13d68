#include "model/range_proof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace trafo {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One part of a Range: sign +1 or -1 with magnitudes in [least, most], or sign 0 for zero.
struct Part {
  int sign;
  double least, most;
};

constexpr Part kZero{0, 0.0, 0.0};

struct Parts {
  std::array<Part, 3> part;
  int count = 0;
};

Parts PartsOf(const Range& r) {
  Parts p;
  if (r.positive) p.part[p.count++] = {+1, r.least, r.most};
  if (r.negative) p.part[p.count++] = {-1, r.least, r.most};
  if (r.zero) p.part[p.count++] = kZero;
  return p;
}

// A Range that holds nothing yet, to join parts to.
Range Nothing(bool proven) {
  Range r;
  r.least = kInfinity;
  r.most = 0.0;
  r.proven = proven;
  return r;
}

void Join(Range& r, const Part& p) {
  if (p.sign == 0) {
    r.zero = true;
    return;
  }
  (p.sign > 0 ? r.positive : r.negative) = true;
  r.least = std::min(r.least, p.least);
  r.most = std::max(r.most, p.most);
}

// Rounding is monotone, so a correctly rounded + - * / or sqrt of the bounds bounds the same
// operation on any values between them: the bounds below need no widening at all. Down and Up
// widen them anyway, by far more than one rounding, as a margin against a slip in that argument.
// They take magnitudes (>= 0).
double Down(double m) {
  return m * (1 - 0x1p-50);
}
double Up(double m) {
  return m * (1 + 0x1p-50);
}

// std::exp and std::log are not correctly rounded, so not known to be monotone, but each result is
// within 1 ulp (at most 2^-52 relative) of the exact function. Widening a signed bound by 2^-48 of
// itself covers that error at the bound, the error at any value inside, and this rounding.
double LowerLibm(double s) {
  return s - std::fabs(s) * 0x1p-48;
}
double UpperLibm(double s) {
  return s + std::fabs(s) * 0x1p-48;
}

// Every double of magnitude >= 2^e (e >= -1022) is a whole multiple of 2^(e-52), and so is the
// exact sum or difference of two of them: unless it is exactly 0 its magnitude is at least
// 2^(e-52), which is a double, so rounding cannot take it below that. Returns that floor for
// operands of magnitudes >= m, or 0 (always a floor) when m is too small or not finite.
double SumFloor(double m) {
  if (!(m >= 0x1p-1000 && m <= std::numeric_limits<double>::max())) return 0.0;
  int exponent = 0;
  std::frexp(m, &exponent);  // m = f * 2^exponent with f in [0.5, 1): m >= 2^(exponent-1)
  return std::ldexp(1.0, exponent - 1 - 52);
}

// The range check of Real, on every value of r: exactly 0 passes, a nonzero value must have a
// magnitude within [MinReal, MaxReal] (neither flushed to 0 nor fault 205). A Range that holds no
// value at all is taken as unproven, never as vacuously in range.
Range Settled(Range r) {
  const bool nonzero = r.positive || r.negative;
  if (!nonzero && !r.zero) r.proven = false;
  if (nonzero && !(r.least >= kMinReal && r.most <= kMaxReal)) r.proven = false;
  return r;
}

// The result of `join_pair(result, part of a, part of b)` over every pair of parts, proven only if
// both operands are and `allowed` holds, then range-checked.
template <class JoinPair>
Range Combine(const Range& a, const Range& b, bool allowed, JoinPair join_pair) {
  Range r = Nothing(a.proven && b.proven && allowed);
  const Parts pa = PartsOf(a), pb = PartsOf(b);
  for (int i = 0; i < pa.count; ++i) {
    for (int k = 0; k < pb.count; ++k) join_pair(r, pa.part[i], pb.part[k]);
  }
  return Settled(r);
}

// The result of `join_result(result)`, proven only if a is and `allowed` holds, then
// range-checked.
template <class JoinResult>
Range Unary(const Range& a, bool allowed, JoinResult join_result) {
  Range r = Nothing(a.proven && allowed);
  join_result(r);
  return Settled(r);
}

// p + n for p > 0 and n < 0, with p's magnitude in [pos.least, pos.most] and n's in
// [neg.least, neg.most]. Exact: p - |n| lies in [pos.least - neg.most, pos.most - neg.least],
// and |p - |n|| <= max(p, |n|); it is 0 only if the two magnitude intervals overlap. A nonzero
// result is also never below the floor of SumFloor, however close the operands are.
void JoinOppositeSum(Range& r, const Part& pos, const Part& neg) {
  const double floor = SumFloor(std::min(pos.least, neg.least));
  const double most = Up(std::max(pos.most, neg.most));
  if (pos.most > neg.least) Join(r, {+1, std::max(floor, Down(pos.least - neg.most)), most});
  if (neg.most > pos.least) Join(r, {-1, std::max(floor, Down(neg.least - pos.most)), most});
  if (pos.least <= neg.most && neg.least <= pos.most) Join(r, kZero);
}

Range Negated(Range a) {
  std::swap(a.positive, a.negative);
  return a;
}

}  // namespace

Range::Range(double c) : proven(std::isfinite(c)) {
  if (!proven) {  // stands for anything
    positive = negative = zero = true;
    most = kInfinity;
    return;
  }
  if (c == 0) {
    zero = true;
    return;
  }
  (c > 0 ? positive : negative) = true;
  least = most = std::fabs(c);
}

Range RangeBetween(double a, double b) {
  if (!(std::isfinite(a) && std::isfinite(b))) return Range(kInfinity);
  const double lo = std::min(a, b), hi = std::max(a, b);
  const double tiniest = std::numeric_limits<double>::denorm_min();
  Range r = Nothing(true);
  if (hi > 0) Join(r, {+1, lo > 0 ? lo : tiniest, hi});
  if (lo < 0) Join(r, {-1, hi < 0 ? -hi : tiniest, -lo});
  if (lo <= 0 && 0 <= hi) Join(r, kZero);
  return r;
}

bool Contains(const Range& r, double value) {
  if (value == 0) return r.zero;
  const double magnitude = std::fabs(value);
  const bool sign_held = value > 0 ? r.positive : r.negative;
  return sign_held && r.least <= magnitude && magnitude <= r.most;
}

// A zero operand gives the other operand exactly; two of one sign add their magnitudes.
Range operator+(const Range& a, const Range& b) {
  return Combine(a, b, true, [](Range& r, const Part& pa, const Part& pb) {
    if (pa.sign == 0) return Join(r, pb);
    if (pb.sign == 0) return Join(r, pa);
    if (pa.sign == pb.sign) {
      return Join(r, {pa.sign, Down(pa.least + pb.least), Up(pa.most + pb.most)});
    }
    if (pa.sign > 0) return JoinOppositeSum(r, pa, pb);
    JoinOppositeSum(r, pb, pa);
  });
}

// IEEE subtraction is the addition of the negated subtrahend, rounded the same way.
Range operator-(const Range& a, const Range& b) {
  return a + Negated(b);
}

// A zero factor gives 0 exactly. Otherwise the magnitudes multiply; a product whose bound is at
// least MinReal cannot underflow to 0.
Range operator*(const Range& a, const Range& b) {
  return Combine(a, b, true, [](Range& r, const Part& pa, const Part& pb) {
    if (pa.sign == 0 || pb.sign == 0) return Join(r, kZero);
    Join(r, {pa.sign * pb.sign, Down(pa.least * pb.least), Up(pa.most * pb.most)});
  });
}

// Only a divisor that cannot be 0 is allowed (fault 200 otherwise). Zero over it gives 0.
Range operator/(const Range& a, const Range& b) {
  return Combine(a, b, !b.zero, [](Range& r, const Part& pa, const Part& pb) {
    if (pa.sign == 0) return Join(r, kZero);
    Join(r, {pa.sign * pb.sign, Down(pa.least / pb.most), Up(pa.most / pb.least)});
  });
}

// Only a root of no negative number is allowed (fault 207 otherwise); sqrt(+-0) is +-0.
Range Sqrt(const Range& a) {
  return Unary(a, !a.negative, [&](Range& r) {
    if (a.zero) Join(r, kZero);
    if (a.positive) Join(r, {+1, Down(std::sqrt(a.least)), Up(std::sqrt(a.most))});
  });
}

// Only a logarithm of positive numbers is allowed (fault 207 otherwise). ln x is 0 only at
// x = 1; at any other double its magnitude is at least about 2^-53 (at 1 - 2^-53), so 2^-54 is a
// floor for the nonzero results.
Range Ln(const Range& a) {
  constexpr double kLeastLog = 0x1p-54;
  const bool allowed = a.positive && !a.negative && !a.zero && a.least > 0;
  return Unary(a, allowed, [&](Range& r) {
    const double lower = LowerLibm(std::log(a.least)), upper = UpperLibm(std::log(a.most));
    if (a.most > 1) Join(r, {+1, std::max(kLeastLog, lower), upper});
    if (a.least < 1) Join(r, {-1, std::max(kLeastLog, -upper), -lower});
    if (a.least <= 1 && 1 <= a.most) Join(r, kZero);
  });
}

// Only an argument of magnitude below kExpLimit is allowed (fault 205 otherwise). The result is
// positive, between the exponentials of the least and the greatest signed argument.
Range Exp(const Range& a) {
  return Unary(a, a.most < kExpLimit, [&](Range& r) {
    const double lower = a.negative ? -a.most : (a.zero ? 0.0 : a.least);
    const double upper = a.positive ? a.most : (a.zero ? 0.0 : -a.least);
    Join(r, {+1, LowerLibm(std::exp(lower)), UpperLibm(std::exp(upper))});
  });
}

ShellQuantities<Range> ShellModelRanges(const ParameterSet& p, Criterion criterion, Real GM,
                                        const SearchBox& box) {
  std::array<Range, kDesignVariables> v;
  for (int k = 0; k < kDesignVariables; ++k) v[k] = RangeBetween(box.Lo[k].value, box.Hi[k].value);
  ShellQuantities<Range> q;  // a field that no step writes stays unproven
  ShellSteps<Range>(ShellParametersOf<Range>(p), criterion, v, Range(GM.value), q);
  return q;
}

bool ShellModelProvenInRange(const ParameterSet& p, Criterion criterion, Real GM,
                             const SearchBox& box) {
  const ShellQuantities<Range> q = ShellModelRanges(p, criterion, GM, box);
  const Range fields[] = {q.am, q.bm, q.cok, q.kpd, q.s,  q.pc, q.pk, q.lw,
                          q.gk, q.gc, q.obj, q.t,   q.Vc, q.c1, q.c2};
  return std::all_of(std::begin(fields), std::end(fields), [](const Range& r) { return r.proven; });
}

}  // namespace trafo
