// The model of a problem's transformer type, and the frequency loss coefficient it runs at.
#pragma once

#include "model/records.h"

namespace trafo {

// GM, the frequency loss coefficient at the working frequency F: linear between (Fn, GMH) and
// (Fv, GMK). Fv = Fn stops with a division by zero.
Real FrequencyLossCoefficient(const ParameterSet& p);

// Runs the model of problem.type at v with GM into q.
void EvaluateModel(const Problem& problem, Real GM, DesignVector v, DesignQuantities& q);

}  // namespace trafo
