#include "model/wire_series.h"

#include <cmath>
#include <numbers>

namespace trafo {
namespace {

// A section (or a count of turns) short of the one asked for by no more than this share still
// counts as not below it: the asked-for value comes out of a chain of rounded operations, and one
// that is a series value (a whole number) in exact arithmetic must take that value, not the next.
constexpr double kSectionTolerance = 1e-9;

Real StrandSection(double d) {
  return Real{std::numbers::pi / 4} * d * d;
}

}  // namespace

Real WholeAtLeast(Real x) {
  const double whole = std::ceil((x * (1 - kSectionTolerance)).value);
  return whole < 1 ? 1 : whole;
}

Real WireSection(const Wire& wire) {
  return wire.strands * (Real{std::numbers::pi / 4} * wire.d * wire.d);
}

Real LargestStrandDiameter(Real F) {
  const Real twiceSkinDepth = 2 * 66 / Sqrt(F);
  return twiceSkinDepth < 2.5 ? twiceSkinDepth : Real{2.5};
}

Wire ChooseWire(Real q, Real F) {
  const Real largest = LargestStrandDiameter(F);
  const Real needed = q * (1 - kSectionTolerance);
  for (const double d : kWireDiameters) {
    if (StrandSection(d) < needed) continue;
    if (d <= largest.value) return {d, 1};
    break;
  }
  double strand = kWireDiameters.front();
  for (const double d : kWireDiameters) {
    if (d <= largest.value) strand = d;
  }
  return {strand, WholeAtLeast(q / StrandSection(strand))};
}

}  // namespace trafo
