// The tunables of the design method, each with its rule. The method is the pattern search of
// R. Hooke and T. A. Jeeves ("Direct search" solution of numerical and statistical problems,
// J. ACM 8 (1961) 212-229), started from nine points of the search box and run on the criterion
// with a penalty on overheat.
#pragma once

namespace trafo {

// Step length h of every pattern search at its start, the same along all five coordinates.
inline constexpr double kInitialStep = 1;
// A search ends at its first failed exploration with h below this; h only halves, so it ends at
// h = 2^-14 after exactly fourteen halvings.
inline constexpr double kLeastStep = 0.0001;
// Starts at the fractions 0.1, 0.2, ..., 0.9 of the box's diagonal, the fraction accumulated by
// repeated addition of kStartFractionStep.
inline constexpr int kStartCount = 9;
inline constexpr double kStartFractionStep = 0.1;
// Added to the criterion per degree by which the overheat t exceeds t_max (strictly): steep beside
// any criterion value, so a design that overheats never beats one that does not.
inline constexpr double kPenaltyWeight = 1e5;
// bestPen of a design before its first evaluation: any value below replaces it.
inline constexpr double kNoRecord = 1e10;
// fbest of one pattern search before its first probe: a value at or above it is never a best.
inline constexpr double kNoValue = 1e20;

}  // namespace trafo
