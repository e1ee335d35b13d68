// The two closed-form transformer models.
//
// Each computes, for one design vector, the sizes, losses, weights, overheat, efficiency and
// criterion value of a single-phase transformer and writes them into `out`. Neither checks its
// inputs: a zero divisor, a root of a negative number or a result out of range stops the run from
// inside the checked arithmetic of Real. Neither allocates, reads or writes anything else.
#pragma once

#include "model/records.h"

namespace trafo {

// Shell-type (armoured core) transformer. Writes every field of out, Vc, c1 and c2 included,
// in the order computed: a stop leaves the fields not yet reached as they were.
void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& out);

// The same steps on plain doubles, without a range check: the same fields, the same bits, and -0
// written as 0, wherever ShellModelProvenInRange holds for p, criterion, GM and a box around v.
// Elsewhere its results mean nothing.
void ShellModelUnchecked(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                         DesignQuantities& out);

// True only if ShellModel can raise no stop and flush no result to 0 at any design vector whose
// every element k lies between box.Lo[k] and box.Hi[k] (in either order), so that there
// ShellModelUnchecked computes what ShellModel computes. False whenever that cannot be shown.
bool ShellModelProvenInRange(const ParameterSet& p, Criterion criterion, Real GM,
                             const SearchBox& box);

// Toroidal transformer. Uses b, j, x and y (z has no effect); leaves out.Vc, out.c1, out.c2
// untouched.
void ToroidModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                 DesignQuantities& out);

// Runs the model of run.type at v, with run.GM, into run.q.
void EvaluateModel(RunState& run, DesignVector v);

}  // namespace trafo
