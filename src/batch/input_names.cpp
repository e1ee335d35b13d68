#include "batch/input_names.h"

namespace trafo::batch {

std::optional<int> FindInput(std::string_view name) {
  for (int k = 0; k < kInputCount; ++k) {
    if (kInputNames[k].name == name) return k;
  }
  return std::nullopt;
}

Real& InputAt(Problem& problem, int index) {
  if (index < kParameterCount) return ParameterAt(problem.params, index);
  return BoundAt(problem.box, index - kParameterCount);
}

Real InputAt(const Problem& problem, int index) {
  if (index < kParameterCount) return ParameterAt(problem.params, index);
  return BoundAt(problem.box, index - kParameterCount);
}

}  // namespace trafo::batch
