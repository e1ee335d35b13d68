// The optimizer: penalised objective, pattern search and multi-start driver.
#pragma once

#include <array>

#include "model/records.h"

namespace trafo {

// The criterion value of the model at v, plus 1e5 per degree by which the design overheats above
// t_max. Overwrites run.q; keeps in run.best the least value of the whole run and the earliest
// point where it was computed.
Real Objective(RunState& run, DesignVector v);

// What the searches of one multi-start know about the shell-type model over the search box:
// whether it was shown for `GM` that no range check can fire anywhere in the box (elements between
// least[k] and most[k]). Belongs to one run whose parameters, criterion and box stay fixed while
// it is used; a change of run.GM is proved anew.
struct ShellProof {
  bool done = false;  // proven, GM, least and most hold the proof for GM
  bool proven = false;
  Real GM;
  std::array<double, kDesignVariables> least{};
  std::array<double, kDesignVariables> most{};
};

// Objective as the searches of the program run it: at a point inside a box where the shell-type
// model is proven never to fault, that model runs without its checks, which cannot fire there;
// everywhere else, and for the toroid, this is Objective. The value, run.q and run.best come out
// the same, bit for bit, either way.
Real SearchObjective(RunState& run, ShellProof& proof, DesignVector v);

// The computing phase of a run: nine pattern searches from points along the diagonal of the
// search box; the final point with the least plain criterion value becomes run.Xbest (with
// run.bestObj) and is left in run.Xstart.
void MultiStart(RunState& run);

}  // namespace trafo
