// The design problems that the benchmarks time: the same transformers as the optimizer's tests.
#pragma once

#include "model/records.h"

namespace trafo::bench {

inline DesignVector Point(double b, double j, double x, double y, double z) {
  DesignVector v;
  v.e = {b, j, x, y, z};
  return v;
}

// A 100 V*A transformer at 400 Hz on steel-like core losses, designed for minimum mass, allowed
// 50 degC of overheat. The toroid's box reaches to higher current densities and larger x.
inline RunState Problem(TransformerType type) {
  RunState run{};
  BeginRun(run);
  run.type = type;
  run.criterion = Criterion::kMass;
  ParameterSet& p = run.params;
  p.Ko = 0.3;
  p.Kc = 0.95;
  p.Kf = 1.11;
  p.R = 1.2;
  p.Pg = 100;
  p.B1 = 1;
  p.AF = 2;
  p.Fn = 50;
  p.Fv = 1000;
  p.GMH = 1.3;
  p.GMK = 1.7;
  p.gc_density = 7.65;
  p.F1 = 50;
  p.P1 = 1.5;
  p.alpha = 0.0012;
  p.gk_density = 8.9;
  p.t_max = 50;
  p.F = 400;
  run.box.Lo = Point(0.2, 1, 0.5, 0.5, 0.5);
  run.box.Hi = type == TransformerType::kShell ? Point(1.5, 6, 3, 3, 4) : Point(1.5, 10, 4, 3, 4);
  // The frequency loss coefficient at F, as the multi-start driver sets it before each search.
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
