// The optimizer: penalised objective, pattern search and multi-start driver.
#pragma once

#include "model/records.h"

namespace trafo {

// The criterion value of the model at v, plus 1e5 per degree by which the design overheats above
// t_max. Overwrites run.q; keeps in run.best the least value of the whole run and the earliest
// point where it was computed.
Real Objective(RunState& run, DesignVector v);

// The computing phase of a run: nine pattern searches from points along the diagonal of the
// search box; the final point with the least plain criterion value becomes run.Xbest (with
// run.bestObj) and is left in run.Xstart.
void MultiStart(RunState& run);

}  // namespace trafo
