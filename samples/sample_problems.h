// Realistic design problems shared by the tests and the benchmarks.
#pragma once

#include "model/records.h"

namespace trafo::samples {

// A 100 V*A transformer at 400 Hz on steel-like core losses, designed for minimum mass, allowed
// 50 degC of overheat; the box spans the usual ranges of induction, current density and shape.
// A toroid cools well and favours a wide hole, so its box reaches to higher current densities and
// larger x: there its best design lies inside the box in b, j and y and on the bound only in x.
Problem SampleProblem(TransformerType type);

// The parameters of the models' worked example, at b 1.2, j 3, x 1, y 1.5, z 2 and GM 1.5, whose
// figures are known.
struct WorkedExample {
  ParameterSet p = SampleProblem(TransformerType::kShell).params;
  DesignVector v = Point(1.2, 3, 1, 1.5, 2);
  Real GM = 1.5;

  static DesignVector Point(double b, double j, double x, double y, double z) {
    DesignVector v;
    v.e = {b, j, x, y, z};
    return v;
  }
};

}  // namespace trafo::samples
