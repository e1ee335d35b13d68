// The design methods that a run may name: each one entry point
// that takes the problem, the requirements, the windings to build and the run's token.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/records.h"
#include "optim/built_search.h"
#include "optim/constraints.h"
#include "optim/thorough_search.h"
#include "support/cancel_token.h"

namespace trafo::run {

// What a method designs: the problem under the requirements (none for a method that takes none),
// with the windings of `target` where the run gives voltages (nullptr: none), ended with
// BreakRequest once `cancel` is cancelled.
struct SearchTask {
  const Problem& problem;
  std::span<const Constraint> requirements;
  const BuiltTarget* target;
  const CancelToken& cancel;
};

struct SearchResult {
  ConstrainedDesign constrained;
  bool checked = false;  // constraintsMet and violation speak of requirements or of the build
  std::string unbuilt;   // what the design as built breaks ("fit, overheat as built"), if anything
};

using SearchFunction = SearchResult (*)(const SearchTask& task);

struct SearchMethod {
  std::string_view name;
  SearchFunction design;
  bool takesRequirements;  // requirements and fronts
  bool needsVoltages;      // it designs the windings as built
};

// The table, in the order a front-end offers the methods.
std::span<const SearchMethod> SearchMethods();

// The method of that name; nullptr for a name that is not in the table.
const SearchMethod* FindSearchMethod(std::string_view name);
// The names of the table, separated by ", ", for a message.
std::string SearchMethodNames();

}  // namespace trafo::run
