#include "model/core_material.h"

namespace trafo {

void ApplyMaterial(const CoreMaterial& m, Problem& problem) {
  ParameterSet& p = problem.params;
  p.P1 = m.P1 * m.building_factor;
  p.B1 = m.B1;
  p.F1 = m.F1;
  p.AF = m.AF;
  p.Fn = m.Fn;
  p.Fv = m.Fv;
  p.GMH = m.GMH;
  p.GMK = m.GMK;
  p.gc_density = m.gc_density;
  p.Kc = m.Kc;
  Real& bHi = problem.box.Hi[0];
  if (bHi > m.b_max) bHi = m.b_max;
}

}  // namespace trafo
