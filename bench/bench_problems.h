// The design problems that the benchmarks time: the same transformers as the optimizer's tests.
#pragma once

#include "model/records.h"
#include "tests/optim/problems.h"

namespace trafo::bench {

inline DesignVector Point(double b, double j, double x, double y, double z) {
  DesignVector v;
  v.e = {b, j, x, y, z};
  return v;
}

// The optimizer tests' realistic problem, with GM set as the multi-start driver sets it before
// each search, so that a single model or objective evaluation can be timed on its own.
inline RunState TimedProblem(TransformerType type) {
  RunState run = trafo::Problem(type);
  const ParameterSet& p = run.params;
  run.GM = (p.F - p.Fn) * (p.GMK - p.GMH) / (p.Fv - p.Fn) + p.GMH;
  return run;
}

// The middle of the problem's search box.
inline DesignVector Centre(const SearchBox& box) {
  DesignVector v;
  for (int k = 0; k < kDesignVariables; ++k) v[k] = (box.Lo[k] + box.Hi[k]) / 2;
  return v;
}

// The worked example of the models: the problem's parameters at b 1.2, j 3, x 1, y 1.5, z 2 and
// GM 1.5, whose figures are known.
struct WorkedExample {
  ParameterSet p = Problem(TransformerType::kShell).params;
  DesignVector v = Point(1.2, 3, 1, 1.5, 2);
  Real GM = 1.5;
};

}  // namespace trafo::bench
