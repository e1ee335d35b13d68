// One design: the point a design method found, the model's quantities there, and what they mean
// to the reader, worked out once where the design ends so that every output reads the same.
#pragma once

#include <array>
#include <string>

#include "model/records.h"

namespace trafo {

// What a design means beyond its numbers.
struct DesignSummary {
  bool tMet = true;  // the overheat t does not exceed t_max
  // Design variable k lies on its lower (upper) bound. A toroid's z is no variable of its model,
  // and a variable whose two bounds are equal was fixed on purpose: neither is ever on a bound.
  std::array<bool, kDesignVariables> onLo{};
  std::array<bool, kDesignVariables> onHi{};
  bool fExtrapolated = false;  // F lies outside Fn...Fv: the loss coefficient is extrapolated
  bool negativeKpd = false;    // the losses exceed the power
  // The overheat t is below 0, which no transformer has: a heat transfer alpha (or a loss) below
  // zero. The dialogue reports it as computed; the engine's designs count it as t not met.
  bool negativeOverheat = false;

  // No design the search found meets every requirement given to it.
  bool requirementsBroken = false;

  friend bool operator==(const DesignSummary&, const DesignSummary&) = default;
};

// The result of one design.
struct Design {
  DesignVector point;    // the design variables
  DesignQuantities q;    // the model at `point`; kpd is a fraction
  long evaluations = 0;  // evaluations of the objective
  DesignSummary summary;
};

DesignSummary SummarizeDesign(const Problem& problem, const DesignVector& point,
                              const DesignQuantities& q);

bool OnAnyBound(const DesignSummary& summary);
// The bounds the design lies on, as the command line names them, blank-separated: "b_hi x_lo";
// empty when none.
std::string OnBoundsText(const DesignSummary& summary);
// The other conditions by short name, blank-separated: "F_extrapolated negative_kpd
// negative_overheat requirements_not_met"; empty when none.
std::string NotesText(const DesignSummary& summary);

}  // namespace trafo
