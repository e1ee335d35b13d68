// What one design of a run gives: its rows, the lines for standard error about it, and for a
// trade-off front what a chart of the front takes besides the rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/design_plan.h"

namespace trafo::run {

struct CaseResult {
  long long index = 0;             // the case's place in the plan
  std::vector<Outcome> outcomes;   // the rows, in output order
  std::vector<std::string> notes;  // for standard error, without the program's name

  // A front: each row's value of the front's quantity (0 for a stop's row), and the legacy design
  // of the same problem, where it has one, which a chart marks beside the front.
  bool front = false;
  std::vector<double> frontValues;
  std::optional<Outcome> legacy;
};

// Design `index` of the plan: the design; with a front its points that no other point dominates
// (the front's stop, if it stops, as one row); on catalogue cores the choice's rows.
CaseResult ComputeCase(const Plan& plan, long long index);

}  // namespace trafo::run
