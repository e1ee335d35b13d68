// The shell-type (armoured core) transformer model.
#pragma once

#include "model/records.h"

namespace trafo {

// Computes, for the design vector v, the sizes, losses, weights, overheat, efficiency and
// criterion value of a shell-type transformer with parameters p at the frequency loss coefficient
// GM, and writes every field of `out` (Vc, c1 and c2 included) in the order computed: a stop leaves
// the fields not yet reached as they were. The inputs are not checked: a zero divisor, a root of a
// negative number or a result out of range stops the run from inside the checked arithmetic.
void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& out);

}  // namespace trafo
