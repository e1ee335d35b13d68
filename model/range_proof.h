// Range: a number type that stands for every value a quantity can take over a whole search box,
// to prove once that no operation of a model can fault or lose a result there.
//
// A Range is a union of up to three parts: positive values with magnitudes in [least, most],
// negative values with magnitudes in [least, most], and zero (of either sign). Each operation
// returns a Range that holds every double the same IEEE operation can return for operands taken
// from its operand Ranges, and clears `proven` unless it can show that the checked Real would
// accept every one of them: a nonzero divisor, no negative number under a root, a positive
// argument of every logarithm, an exponential argument of magnitude below kExpLimit, and a result
// that is exactly 0 or of magnitude within [kMinReal, kMaxReal] (so never flushed, never 205).
// `proven` is passed on to every result, so a quantity is proven only if every operation that
// led to it is.
#pragma once

#include "model/records.h"
#include "model/shell_steps.h"

namespace trafo {

struct Range {
  bool positive = false;  // may hold values > 0
  bool negative = false;  // may hold values < 0
  bool zero = false;      // may hold 0 or -0
  double least = 0.0;     // no nonzero value has a smaller magnitude
  double most = 0.0;      // no nonzero value has a larger magnitude
  bool proven = false;    // a Range that no operation computed proves nothing

  Range() = default;
  // Exactly the constant c; a non-finite c proves nothing.
  Range(double c);  // NOLINT(google-explicit-constructor)
};

// Every double between a and b, in either order, both included.
Range RangeBetween(double a, double b);

// Whether `value` is one of the values that r stands for.
bool Contains(const Range& r, double value);

Range operator+(const Range& a, const Range& b);
Range operator-(const Range& a, const Range& b);
Range operator*(const Range& a, const Range& b);
Range operator/(const Range& a, const Range& b);
Range Sqrt(const Range& a);
Range Ln(const Range& a);
Range Exp(const Range& a);

// The shell-type model's fields over every design vector of the box (elements between
// box.Lo[k] and box.Hi[k]), at the given parameters, criterion and GM.
ShellQuantities<Range> ShellModelRanges(const ParameterSet& p, Criterion criterion, Real GM,
                                        const SearchBox& box);

}  // namespace trafo
