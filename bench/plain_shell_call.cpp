#include "bench/plain_shell_call.h"

namespace trafo::bench {

PlainParameters PlainOf(const ParameterSet& p, Criterion criterion) {
  return {.Ko = p.Ko.value,
          .Kc = p.Kc.value,
          .Kf = p.Kf.value,
          .R = p.R.value,
          .Pg = p.Pg.value,
          .B1 = p.B1.value,
          .AF = p.AF.value,
          .gc_density = p.gc_density.value,
          .F1 = p.F1.value,
          .P1 = p.P1.value,
          .alpha = p.alpha.value,
          .gk_density = p.gk_density.value,
          .F = p.F.value,
          .mass = criterion == Criterion::kMass};
}

void CallPlainShellModel(const PlainParameters& p, const double v[5], double GM,
                         PlainQuantities& out) {
  PlainShellModel(p, v, GM, out);
}

}  // namespace trafo::bench
