#include "optim/multi_start.h"

#include "optim/optim.h"

namespace trafo {

void MultiStart(RunState& run) {
  ShellProof proof;
  MultiStart(run, [&proof](RunState& r, DesignVector v) { return SearchObjective(r, proof, v); });
}

}  // namespace trafo
