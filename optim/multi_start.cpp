#include "optim/multi_start.h"

#include "optim/optim.h"

namespace trafo {

void MultiStart(RunState& run) {
  MultiStart(run, Objective);
}

}  // namespace trafo
