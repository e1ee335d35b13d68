// Shell-type (armoured core) transformer: core section and sizes, the two shares of the window,
// the volumes and cooling surfaces of the windings and the core, losses, weights, overheat,
// efficiency and criterion for one design vector.
//
// Every quantity is a Real: each step rounds as written, left to right, with the grouping shown,
// and the checked arithmetic stops the run on a zero divisor, the root of a negative number or a
// result out of range. 3.14159 and 1.570795 stand for pi and pi/2, as the design method gives
// them.
#include "model/shell_model.h"

#include "model/laws.h"

namespace trafo {

Real ShellOverheat(const ParameterSet& p, Real pc, Real pk, Real r, Real Sc, Real Sk) {
  return Overheat(p, pc, pk, Sqrt(r) * Sc + Sk);
}

void ShellModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                DesignQuantities& out) {
  const Real b = v.b(), j = v.j(), x = v.x(), y = v.y(), z = v.z();

  // Ratio c2 : c1 of the two shares of the window, set by the ratio 1.05*R of the current
  // densities.
  const Real q = 1 / (1.05 * p.R) + 1;
  const Real w = x * z / (y * q);
  // Core section that carries the power Pg at induction b and current density j (A/mm2).
  out.s = Sqrt(p.Pg * 1e-6 / (4 * p.Kf * b * p.Ko * p.Kc * w * j * p.F));
  out.am = Sqrt(out.s / y);
  const Real m = out.s * out.am;
  out.bm = Sqrt(out.s * y);
  out.cok = out.am * x;
  // Volume of the core.
  out.Vc = ShellCoreVolume(x, z, out.s, out.am);
  // The window width cok divided between the two windings in the ratio 1 : q.
  out.c1 = out.cok / (1 + q);
  out.c2 = out.c1 * q;
  // Volumes of the primary (V1) and the secondary (V2) winding.
  const Real V1 = 2 * m * w * (1 + y + 1.570795 * x / q);
  const Real V2 = (2 * m * w / (1.05 * p.R)) * (1 + y + 3.14159 * x * (0.5 / (1.05 * p.R) + 1) / q);
  out.S1 = w * out.s;
  out.V1 = V1;
  out.V2 = V2;
  // Cooling surfaces of the windings (Sk) and of the core (Sc).
  const Real Sk = (out.s / y) * ((3.14159 * x + 2) * 2 * x + (3.14159 * x + 1) * 2.2 * z);
  const Real Sc = ((1 + y) * 2 * (2 * x + z) + (2 * y + 1) * 3.14159) * out.s / y;
  out.Sk = Sk;
  out.Sc = Sc;
  out.pc = CoreLoss(p, GM, b, out.Vc);
  // Winding loss: the secondary counts (1.05*R)^2 times its volume, for its higher current density.
  out.pk = CopperLossPerVolume(p, j) * 1e6 * ((1.05 * p.R) * (1.05 * p.R) * V2 + V1);
  const Real r = out.pc / out.pk;
  out.lw = (out.am + out.bm + 3.14159 * out.c2) * 2;  // mean turn length
  // Weights of the windings and of the core (densities in g/cm3, volumes in m3).
  out.gk = WindingMass(p, V1 + V2);
  out.gc = CoreMass(p, out.Vc);
  out.t = ShellOverheat(p, out.pc, out.pk, r, Sc, Sk);
  out.obj = CriterionValue(p, criterion, out.gk, out.gc);
  out.kpd = Efficiency(p, out.pc, out.pk);
}

}  // namespace trafo
