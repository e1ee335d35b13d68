// The optimizer: penalised objective, exploratory move, pattern search and multi-start driver.
#pragma once

#include "model/records.h"

namespace trafo {

// Criterion value of the model at v plus 1e5 per degree of overheat above t_max; keeps run.best.
Real Objective(RunState& run, DesignVector v);

// Nine pattern searches from points on the diagonal of the search box; leaves Xbest in Xstart.
void MultiStart(RunState& run);

}  // namespace trafo
