// The two closed-form transformer models.
//
// Each computes, for one design vector, the sizes, losses, weights, overheat, efficiency and
// criterion value of a single-phase transformer and writes them into `q`. Neither checks its
// inputs: a zero divisor, a root of a negative number or a result out of range stops the run from
// inside the checked arithmetic of Real. Neither allocates, reads or writes anything else.
#pragma once

#include "model/records.h"

namespace trafo {

// Shell-type (armoured core) transformer. Writes every field of q, Vc, c1 and c2 included.
void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& q);

// Toroidal transformer. Uses b, j, x and y (z has no effect); leaves q.Vc, q.c1, q.c2 untouched.
void ToroidModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                 DesignQuantities& q);

// Runs the model of run.type at v, with run.GM, into run.q.
void EvaluateModel(RunState& run, DesignVector v);

}  // namespace trafo
