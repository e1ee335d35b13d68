// What requirements and a front name: bounds on the quantities of a design, and the quantity a
// trade-off front is drawn against.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/windings.h"
#include "optim/constraints.h"
#include "optim/trade_off_front.h"

namespace trafo::run {

// The most points one front takes.
inline constexpr int kMaxFrontPoints = 1000;

// A front NAME[:COUNT]: the front between the criterion and `quantity`, in `count` designs.
struct FrontRequest {
  Quantity quantity;
  int count = kDefaultFrontPoints;
};

// The quantities of a design wound for primary and secondary voltages U1 and U2: those of every
// design, then the windings' figures as built (wire1 and wire2 the strand's diameter), `regulation`
// the as-built one, the fall of the secondary voltage at full load.
std::vector<Quantity> WoundQuantityTable(const WindingList& windings,
                                         const WindingOptions& options);

// How a front-end names what a message about a requirement or a front points the user to: the
// input of the requirements, that of the front, the one that gives the voltages, and whether the
// text came through a shell (where an unquoted < or > is a redirection).
struct RequirementTerms {
  std::string_view require;
  std::string_view pareto;
  std::string_view voltages;
  bool shell = false;
};

// The names a requirement takes, blank-separated: those of every design (b j x ... pk_share), or
// those of the windings (e N1 ... regulation ...), which need voltages; from the table of figures.
std::string RequirableNames(bool windings);

// A requirement text NAME<=VALUE or NAME>=VALUE of `quantities`. Throws UsageError, the message
// naming the quantity and `terms`' inputs: a name of the windings that `quantities` lacks is said
// to need the voltages; a bound outside the figure's possible range is refused with that range.
Constraint ReadRequirement(const std::string& text, std::span<const Quantity> quantities,
                           const RequirementTerms& terms);

// A front's text NAME or NAME:COUNT, COUNT at least 2. Throws UsageError.
FrontRequest ReadFrontRequest(const std::string& text, std::span<const Quantity> quantities,
                              const RequirementTerms& terms);

// The texts of `constraints` as given, blank-separated.
std::string RequirementsText(std::span<const Constraint> constraints);

}  // namespace trafo::run
