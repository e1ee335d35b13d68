// The design of the transformer as wound: the lightest (or smallest) design of the box whose
// windings of standard wire and whole turns go into the window, stay within the allowed overheat
// as built and meet every requirement.
//
// The wires make the problem piecewise: the standard wire of a winding changes in steps as the
// current density j moves, and with it the copper, the losses and the build. At a fixed shape
// (b, x, y, z) each wire holds over a range of j, and the core shrinks as j rises within it, so
// the method tries each shape at the top of every range of j over which both wires stay the same
// (where the computed section just equals a standard one) and, where the top of a range breaks a
// limit that its foot meets, at the largest j of that range that meets it (by bisection). The
// shapes are searched by a compass search (Kolda, Lewis and Torczon, Optimization by direct
// search, SIAM Review 45, 2003) from the continuous thorough design, the legacy design and the
// best shapes of a coarse grid. Every design point evaluated competes for the result, the
// thorough and the legacy design among them.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "model/windings.h"
#include "optim/thorough_search.h"
#include "optim/trade_off_front.h"

namespace trafo {

// What the windings are designed for.
struct BuiltTarget {
  WindingList windings;  // the primary's voltage and the secondaries
  WindingOptions options;
};

// The design as built and what its windings break, if anything.
struct BuiltDesign {
  // constraintsMet: t_built <= t_max, the windings fit and every constraint holds; violation the
  // sum of the relative violations of the three. The summary's tMet is t_built <= t_max.
  ConstrainedDesign constrained;
  bool overheats = false;           // t_built > t_max
  bool misfits = false;             // the windings do not go into the window
  bool breaksRequirements = false;  // a constraint is broken
};

// The tunables of the as-built search, each with its rule; the defaults are the method's own.
struct BuiltOptions {
  // Shapes of the first survey of the box, so many for each free shape coordinate, the points of
  // a Halton sequence (J. H. Halton 1960) in the scaled free shape coordinates: they rank the
  // starts of the compass searches.
  int surveyShapesPerCoordinate = 100;
  // Compass searches from the best survey shapes, besides those from the thorough and the legacy
  // design; a survey shape closer than distinctStart (largest scaled coordinate difference) to a
  // start already taken adds none.
  int surveyStarts = 6;
  double distinctStart = 0.25;
  // First and last step of a compass search along each scaled shape coordinate.
  double firstStep = 0.125;
  double lastStep = 1.0 / 512;
  // Most shapes one compass search may try.
  int compassShapes = 100;
  // Most ranges of j (with both wires the same) tried at one shape: where the wires' steps are
  // more, the ones kept are spread evenly over them.
  std::size_t mostRanges = 40;
  // Below the first range of j that meets every limit, so many more are tried: the as-built
  // criterion need not fall with j from one pair of wires to the next.
  int rangesBelowFirstMet = 2;
  // Bisection steps for the largest j of a range that meets the limits: 2^-10 of the range.
  int wallSteps = 10;
  // The closing compass search over the shape and j: its first and last scaled step, and its
  // most points.
  double polishFirstStep = 0.02;
  double polishLastStep = 1e-4;
  int polishPoints = 800;
  // A pending break is looked for every so many evaluations.
  long breakLook = 64;
};

// The design of the least as-built criterion (core mass + copper mass as wound, or their
// volumes) among the points of the box whose windings for `target` fit, stay within t_max as built
// and meet every one of `constraints`; where the search finds none, the one with the least sum of
// relative violations. Raises the run-time stop as DesignThorough does where no point of the box
// can be evaluated. A pure function, deterministic, safe on several threads; a pending break ends
// it with BreakRequest.
BuiltDesign DesignBuilt(const Problem& problem, std::span<const Constraint> constraints,
                        const BuiltTarget& target);
// The same, ended with BreakRequest once `cancel` is cancelled, searched with `options`.
BuiltDesign DesignBuilt(const Problem& problem, std::span<const Constraint> constraints,
                        const BuiltTarget& target, const CancelToken& cancel,
                        const BuiltOptions& options = {});

// The as-built criterion of the design at `point` (model quantities q) wound for `target`: core
// mass + copper mass as wound, or their volumes, over Pg.
double AsBuiltCriterion(const Problem& problem, const DesignVector& point,
                        const DesignQuantities& q, const BuiltTarget& target);

// The trade-off front of designs as built: `count` (at least 2) designs of DesignBuilt under
// limits on `quantity` stepped evenly from its value at the best design as built to the best
// value the model reaches under t_max and `constraints` (the far end of DesignTradeOffFront),
// which the wound transformer may not reach: such points are not usable. Each point's criterion
// is the as-built one, and the dominated points are marked by it.
TradeOffFront DesignBuiltFront(const Problem& problem, const Quantity& quantity, int count,
                               std::span<const Constraint> constraints, const BuiltTarget& target,
                               const CancelToken& cancel);

// The names of what `design` breaks, ", "-separated: "fit", "overheat as built", "requirements";
// empty when it breaks nothing.
std::string BrokenText(const BuiltDesign& design);

}  // namespace trafo
