#include "model/evaluate_model.h"

#include "model/shell_model.h"
#include "model/toroid_model.h"

namespace trafo {

Real FrequencyLossCoefficient(const ParameterSet& p) {
  // The product of the two differences is divided by Fv - Fn, then GMH is added.
  return (p.F - p.Fn) * (p.GMK - p.GMH) / (p.Fv - p.Fn) + p.GMH;
}

// Two tests one after the other, as the method was designed: exactly one model runs, since the
// type is either toroidal or shell-type.
void EvaluateModel(const Problem& problem, Real GM, DesignVector v, DesignQuantities& q) {
  if (problem.type == TransformerType::kToroidal) {
    ToroidModel(problem.params, problem.criterion, v, GM, q);
  }
  if (problem.type == TransformerType::kShell) {
    ShellModel(problem.params, problem.criterion, v, GM, q);
  }
}

}  // namespace trafo
