#include "optim/objective.h"

#include "model/evaluate_model.h"

namespace trafo {

Real Objective(const Problem& problem, Real GM, DesignVector v, DesignQuantities& q,
               BestRecord& best) {
  // v is this call's own copy: it is what the model sees and what the record keeps.
  EvaluateModel(problem, GM, v, q);
  const Real value = Penalised(q.obj, q.t, problem.params.t_max);
  // Strict: of several points with the least value, the first one evaluated stays.
  if (best.bestPen > value) {
    best.bestPen = value;
    best.bestX = v;
  }
  return value;
}

}  // namespace trafo
