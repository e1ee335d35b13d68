#include "samples/sample_problems.h"

namespace trafo::samples {

Problem SampleProblem(TransformerType type) {
  Problem problem;
  problem.type = type;
  problem.criterion = Criterion::kMass;
  ParameterSet& p = problem.params;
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
  const double hiJ = type == TransformerType::kShell ? 6 : 10;
  const double hiX = type == TransformerType::kShell ? 3 : 4;
  problem.box.Lo.e = {0.2, 1, 0.5, 0.5, 0.5};
  problem.box.Hi.e = {1.5, hiJ, hiX, 3, 4};
  return problem;
}

}  // namespace trafo::samples
