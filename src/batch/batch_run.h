// One run of trafo-batch: the designs of the request, written in their format.
#pragma once

#include "batch/command_line.h"

namespace trafo::batch {

// Designs and writes everything; returns the exit status: 0, the stop code of the first design
// that stopped, 74 when an output cannot be written. Messages go to the standard error.
int RunBatch(const BatchRequest& request);

}  // namespace trafo::batch
