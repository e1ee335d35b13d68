// The shell-type (armoured core) transformer model.
#pragma once

#include "model/records.h"

namespace trafo {

// Computes, for the design vector v, the sizes, losses, weights, overheat, efficiency and
// criterion value of a shell-type transformer with parameters p at the frequency loss coefficient
// GM, and writes every field of `out` but the toroid-only ones (A1, A2, l1, l2, St) in the order
// computed: a stop leaves the fields not yet reached as they were. The inputs are not checked: a
// zero divisor, a root of a negative number or a result out of range stops the run from inside the
// checked arithmetic.
void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& out);

// The model's overheat, degC: the losses pc + pk (W) over the cooling surfaces of the windings Sk
// and of the core Sc (m2), the core's weighted by sqrt(r) with r = pc/pk, at the heat-transfer
// coefficient alpha of p.
Real ShellOverheat(const ParameterSet& p, Real pc, Real pk, Real r, Real Sc, Real Sk);

}  // namespace trafo
