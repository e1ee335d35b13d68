#include "optim/objective.h"

#include "model/evaluate_model.h"

namespace trafo {

Real Objective(const Problem& problem, Real GM, DesignVector v, DesignQuantities& q,
               BestRecord& best) {
  // v is this call's own copy: it is what the model sees and what the record keeps.
  EvaluateModel(problem, GM, v, q);
  const Real t = q.t;
  const Real t_max = problem.params.t_max;
  // Only a strict overheat is weighted, so the penalty never lowers the value.
  const Real weight = t > t_max ? Real(kPenaltyWeight) : Real(0);
  const Real value = (t - t_max) * weight + q.obj;
  // Strict: of several points with the least value, the first one evaluated stays.
  if (best.bestPen > value) {
    best.bestPen = value;
    best.bestX = v;
  }
  return value;
}

}  // namespace trafo
