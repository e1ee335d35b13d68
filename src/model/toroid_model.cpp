// Toroidal transformer: core section and sizes, the build of the two windings inside and outside
// the ring, their mean turn lengths, losses, weights, overheat, efficiency and criterion for one
// design vector.
//
// As in the shell-type model every quantity is a Real, each step rounds as written, left to right,
// and the checked arithmetic stops the run on a zero divisor, the root of a negative number or a
// result out of range. 3.14159 and 1.570795 stand for pi and pi/2. The relative
// dimension z enters no step, and the shell-only fields Vc, c1 and c2 are never written.
#include "model/toroid_model.h"

#include "model/laws.h"

namespace trafo {

Real ToroidOverheat(const ParameterSet& p, Real pc, Real pk, Real St) {
  return Overheat(p, pc, pk, St);
}

void ToroidModel(const ParameterSet& p, Criterion criterion, DesignVector v, Real GM,
                 DesignQuantities& out) {
  const Real b = v.b(), j = v.j(), x = v.x(), y = v.y();

  // Area of the hole of the ring per unit core section.
  const Real w = 3.14159 * x * x / (4 * y);
  // The second winding runs at k times the current density of the first, so the first takes the
  // share u of the winding space and the second the rest.
  const Real k = 1.05 * p.R;
  const Real u = k / (1 + k);
  // Core section that carries the power Pg at induction b and current density j (A/mm2).
  out.s = Sqrt(p.Pg * 1e-6 / (4 * p.Kf * b * p.Ko * p.Kc * w * j * p.F * u));
  out.am = Sqrt(out.s / y);
  out.bm = Sqrt(out.s * y);
  out.cok = out.am * x;         // inner diameter of the ring
  const Real r0 = out.cok / 2;  // inner radius of the core
  const Real r1 = r0 + out.am;  // outer radius of the core
  // Sections of the first and the second winding: together the share Ko of the hole.
  const Real A1 = u * out.s * w * p.Ko;
  const Real A2 = A1 / k;
  out.A1 = A1;
  out.A2 = A2;
  // Builds of the windings: inside the ring each takes an annulus off the hole, outside each
  // adds one around the core. With Ko above 1 the hole cannot hold them and a root goes negative.
  const Real ri1 = Sqrt((3.14159 * r0 * r0 - A1) / 3.14159);
  const Real d1i = r0 - ri1;
  const Real ri2 = Sqrt((3.14159 * ri1 * ri1 - A2) / 3.14159);
  const Real d2i = ri1 - ri2;
  const Real ro1 = Sqrt((3.14159 * r1 * r1 + A1) / 3.14159);
  const Real d1o = ro1 - r1;
  const Real ro2 = Sqrt((3.14159 * ro1 * ro1 + A2) / 3.14159);
  const Real d2o = ro2 - ro1;
  // Mean turn lengths of the first and the second winding.
  const Real l1 =
      2 * out.bm + (d1o + d1i) * 1.570795 + Sqrt(out.am * out.am + (d1i - d1o) * (d1i - d1o)) * 2;
  const Real l2 = 2 * out.bm + (d1o + d1i) * 3.14159 + (d2o + d2i) * 3.14159 / 2 +
                  Sqrt(out.am * out.am + (d2i - d2o) * (d2i - d2o)) * 2;
  out.l1 = l1;
  out.l2 = l2;
  // Volume of the windings.
  const Real Vk = A2 * l2 + A1 * l1;
  // Length of the mean circle of the ring: the length factor of the core volume and the surface.
  out.lw = RingMeanCircle(out.am, out.cok);
  const Real Vm = ToroidCoreVolume(out.lw, out.s);
  // Outer contour of the wound section, and the cooling surface it sweeps around the ring.
  const Real perimeter = 2 * out.bm + (d1o + d2o + d1i + d2i) * 3.14159 +
                         Sqrt(out.am * out.am + (d2i - d2o) * (d2i - d2o)) * 2;
  const Real St = perimeter * out.lw;
  out.St = St;
  // Winding loss, and the weights of the windings and of the core.
  out.pk = CopperLossPerVolume(p, j) * Vk * 1e6;
  out.gk = WindingMass(p, Vk);
  out.gc = CoreMass(p, Vm);
  out.pc = CoreLoss(p, GM, b, Vm);
  out.t = ToroidOverheat(p, out.pc, out.pk, St);
  out.obj = CriterionValue(p, criterion, out.gk, out.gc);
  out.kpd = Efficiency(p, out.pc, out.pk);
}

}  // namespace trafo
