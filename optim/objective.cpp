#include "model/models.h"
#include "optim/optim.h"

namespace trafo {

namespace {
constexpr double kPenaltyWeight = 1e5;  // per degree of overheat: steep beside any obj
}  // namespace

Real Objective(RunState& run, DesignVector v) {
  // v is this call's own copy: it is what the model sees and what the record keeps.
  EvaluateModel(run, v);
  const Real t = run.q.t;
  const Real t_max = run.params.t_max;
  // Only a strict overheat is weighted, so the penalty never lowers the value.
  const Real weight = t > t_max ? Real(kPenaltyWeight) : Real(0);
  const Real value = (t - t_max) * weight + run.q.obj;
  // Strict: of several points with the least value, the first one evaluated stays.
  if (run.best.bestPen > value) {
    run.best.bestPen = value;
    run.best.bestX = v;
  }
  return value;
}

}  // namespace trafo
