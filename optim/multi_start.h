// The multi-start driver over any objective of the run.
//
// The program runs it with SearchObjective, which computes what Objective computes (see optim.h);
// a caller may wrap either to watch the points that the searches evaluate.
#pragma once

#include "model/models.h"
#include "model/records.h"
#include "optim/pattern_search.h"

namespace trafo {

inline constexpr int kStartCount = 9;  // start points at 0.1, 0.2, ..., 0.9 of the diagonal

// `objective` is a callable Real(RunState&, DesignVector).
template <class RunObjective>
void MultiStart(RunState& run, RunObjective&& objective) {
  const ParameterSet& p = run.params;
  const SearchBox& box = run.box;
  // Accumulated, not i/10: the fractions carry the rounding of the repeated sum.
  Real frac = 0;
  for (int i = 1; i <= kStartCount; ++i) {
    frac = frac + 0.1;
    for (int k = 0; k < kDesignVariables; ++k) {
      run.Xstart[k] = (box.Hi[k] - box.Lo[k]) * frac + box.Lo[k];
    }
    // The frequency loss coefficient, linear between (Fn, GMH) and (Fv, GMK), at F. Fv = Fn
    // stops the run here with a division by zero, before anything is evaluated.
    run.GM = (p.F - p.Fn) * (p.GMK - p.GMH) / (p.Fv - p.Fn) + p.GMH;
    Real fopt;  // the search's penalised value; the choice below is by the plain criterion
    PatternSearch(run.Xstart, box, fopt, [&](DesignVector v) { return objective(run, v); });
    // A plain model run at the result: no penalty, the best-point record untouched.
    EvaluateModel(run, run.Xstart);
    if (run.q.obj < run.bestObj) {
      run.bestObj = run.q.obj;
      run.Xbest = run.Xstart;
    }
  }
  run.Xstart = run.Xbest;
}

}  // namespace trafo
