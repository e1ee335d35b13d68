#include <algorithm>

#include "model/models.h"
#include "optim/optim.h"

namespace trafo {

namespace {

constexpr double kPenaltyWeight = 1e5;  // per degree of overheat: steep beside any obj

// The penalised value of the design at v whose quantities the model has just left in run.q, kept
// in the best-point record if it is the least so far.
Real PenalisedAndRecorded(RunState& run, DesignVector v) {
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

// Whether the shell-type model is proven never to fault in the run's box at run.GM; proves it on
// the first call and again whenever GM has changed.
bool ShellProvenInBox(const RunState& run, ShellProof& proof) {
  if (!proof.done || !(proof.GM == run.GM)) {
    proof.done = true;
    proof.GM = run.GM;
    proof.proven = ShellModelProvenInRange(run.params, run.criterion, run.GM, run.box);
    for (int k = 0; k < kDesignVariables; ++k) {
      proof.least[k] = std::min(run.box.Lo[k].value, run.box.Hi[k].value);
      proof.most[k] = std::max(run.box.Lo[k].value, run.box.Hi[k].value);
    }
  }
  return proof.proven;
}

// The searches keep their points between the bounds, but a start point is computed with rounding
// and may lie just outside: every point is looked at.
bool InsideProvenBox(const ShellProof& proof, const DesignVector& v) {
  bool inside = true;
  for (int k = 0; k < kDesignVariables; ++k) {
    inside &= proof.least[k] <= v[k].value && v[k].value <= proof.most[k];
  }
  return inside;
}

}  // namespace

Real Objective(RunState& run, DesignVector v) {
  // v is this call's own copy: it is what the model sees and what the record keeps.
  EvaluateModel(run, v);
  return PenalisedAndRecorded(run, v);
}

Real SearchObjective(RunState& run, ShellProof& proof, DesignVector v) {
  if (run.type == TransformerType::kShell && ShellProvenInBox(run, proof) &&
      InsideProvenBox(proof, v)) {
    ShellModelUnchecked(run.params, run.criterion, v, run.GM, run.q);
    return PenalisedAndRecorded(run, v);
  }
  return Objective(run, v);
}

}  // namespace trafo
