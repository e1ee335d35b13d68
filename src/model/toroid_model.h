// The toroidal transformer model.
#pragma once

#include "model/records.h"

namespace trafo {

// The toroidal counterpart of ShellModel. Uses b, j, x and y (z has no effect) and leaves the
// shell-only fields of `out` (Vc, c1, c2, S1, V1, V2, Sk, Sc) untouched. Ko above 1 stops every
// evaluation with 207: the windings cannot fit the hole of the ring.
void ToroidModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                 DesignQuantities& out);

// The model's overheat, degC: the losses pc + pk (W) over the cooling surface St (m2) at the
// heat-transfer coefficient alpha of p.
Real ToroidOverheat(const ParameterSet& p, Real pc, Real pk, Real St);

}  // namespace trafo
