// The toroidal transformer model.
#pragma once

#include "model/records.h"

namespace trafo {

// The toroidal counterpart of ShellModel. Uses b, j, x and y (z has no effect) and leaves out.Vc,
// out.c1 and out.c2 untouched. Ko above 1 stops every evaluation with 207: the windings cannot fit
// the hole of the ring.
void ToroidModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                 DesignQuantities& out);

}  // namespace trafo
