// Realistic design problems for the tests that run the transformer models.
#pragma once

#include "model/records.h"
#include "tests/optim/points.h"

namespace trafo {

// A 100 V*A transformer at 400 Hz on steel-like core losses, designed for minimum mass, allowed
// 50 degC of overheat; the box spans the usual ranges of induction, current density and shape.
// A toroid cools well and favours a wide hole, so its box reaches to higher current densities and
// larger x: there its best design lies inside the box in b, j and y and on the bound only in x.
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
  run.box = type == TransformerType::kShell ? Box({0.2, 1, 0.5, 0.5, 0.5}, {1.5, 6, 3, 3, 4})
                                            : Box({0.2, 1, 0.5, 0.5, 0.5}, {1.5, 10, 4, 3, 4});
  return run;
}

}  // namespace trafo
