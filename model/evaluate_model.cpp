#include "model/models.h"

namespace trafo {

// Two tests one after the other, as the run was designed: exactly one model runs, since the type
// is either toroidal or shell-type.
void EvaluateModel(RunState& run, DesignVector v) {
  if (run.type == TransformerType::kToroidal) {
    ToroidModel(run.params, run.criterion, v, run.GM, run.q);
  }
  if (run.type == TransformerType::kShell) ShellModel(run.params, run.criterion, v, run.GM, run.q);
}

}  // namespace trafo
