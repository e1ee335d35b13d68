// The windings follow from the model's own relations, without new assumptions:
//   - the power equation of the core section is Pg = e * N1*I1 with e = 4*Kf*F*b*Kc*s the volts
//     per turn, so N1 = U1/e, N2 = U2/e, and N1*I1 = N2*I2 with I1 = Pg/U1, I2 = Pg/U2;
//   - the primary runs at j and the secondary at 1.05*R*j, so the copper sections of one turn are
//     q1 = I1/j and q2 = I2/(1.05*R*j), and all turns together fill the copper space the model
//     sizes (shell: the share Ko of each winding's part of the window; toroid: A1 and A2);
//   - each winding's mean turn is its volume over its section (shell), or the model's own (toroid).
// For the shell-type model, I1^2*R1 + I2^2*R2 and the copper mass of these windings are then the
// model's pk and gk. The toroidal model's pk and gk count its winding volume times Ko and both
// windings at j, while its sections A1, A2 already are the copper, the second at 1.05*R*j: what
// these windings lose and weigh is what a wound toroid really does.
//
// The shell-type window is cok = x*am wide and z*am high: the model's two shares of the window
// together are S1 + S2 = w*s*(1 + 1/(1.05*R)) = x*z*am^2, over the width cok. The toroid's
// windings go through its hole of diameter cok.
#include "model/windings.h"

#include <numbers>

#include "model/laws.h"
#include "model/shell_model.h"
#include "model/toroid_model.h"

namespace trafo {
namespace {

constexpr double kResistivity = kCopperResistivity;  // the models' own, ohm*mm2/m

// Where the two windings lie: their mean turns, and the area they share (the model puts copper
// into the share Ko of it).
struct WindingSpace {
  Real l1, l2;  // mean turn lengths, m
  Real window;  // m2
};

WindingSpace SpaceOf(const Problem& problem, const DesignQuantities& q) {
  const ParameterSet& p = problem.params;
  if (problem.type == TransformerType::kShell) {
    // The window is shared in the ratio 1.05*R : 1, so that both windings carry the same
    // ampere-turns at their current densities.
    const Real S2 = q.S1 / (1.05 * p.R);
    return {q.V1 / q.S1, q.V2 / S2, q.S1 + S2};
  }
  // A1 + A2 is the share Ko of the hole of the ring.
  return {q.l1, q.l2, (q.A1 + q.A2) / p.Ko};
}

// Resistance of N turns of mean length l (m) and copper section a (mm2), ohm.
Real Resistance(Real N, Real l, Real a) {
  return kResistivity * N * l / a;
}

// Mass of N turns of mean length l (m) and copper section a (mm2), kg; the density in g/cm3.
Real CopperMass(const ParameterSet& p, Real N, Real l, Real a) {
  return p.gk_density * N * a * l * 1e-3;
}

// A count of turns or strands, stopped when it exceeds what a winding can have.
Real WindingCount(Real count) {
  if (count > kMostTurns) RaiseStop(kStopTooManyTurns);
  return count;
}

// The outer surface of the wound transformer, cm2, from the core's sizes (m) and the build of its
// windings (mm). Shell-type: the box around a core whose outer limbs and yokes are half the centre
// limb wide (2*am + 2*cok by z*am + am), as deep as the core plus the windings standing out of it
// in front and behind (bm + 2*build). Toroid: the ring with the build laid on every side of its
// section, the outer diameter cok + 2*am + 2*build, the height bm + 2*build and the hole left.
Real SurfaceBuilt(const Problem& problem, DesignVector v, const DesignQuantities& q,
                  const WindingBuild& wound) {
  const Real pi = std::numbers::pi;
  const Real am = q.am * 1000, bm = q.bm * 1000, cok = q.cok * 1000;
  if (problem.type == TransformerType::kShell) {
    const Real width = 2 * am + 2 * cok;
    const Real height = v.z() * am + am;
    const Real depth = bm + 2 * wound.build;
    return 2 * (width * height + width * depth + height * depth) / 100;
  }
  const Real outer = cok + 2 * am + 2 * wound.build;
  const Real height = bm + 2 * wound.build;
  const Real hole = wound.hole_left;
  return (pi * outer * height + pi * hole * height + pi / 2 * (outer * outer - hole * hole)) / 100;
}

// The handbooks' natural-convection law: 450 (P/A)^0.826 degC, P in W, A in cm2.
Real SurfaceOverheat(Real losses, Real surface) {
  return 450 * Exp(Ln(losses / surface) * 0.826);
}

Real ModelOverheat(const Problem& problem, const DesignQuantities& q, Real pk) {
  if (problem.type == TransformerType::kShell) {
    return ShellOverheat(problem.params, q.pc, pk, q.pc / pk, q.Sc, q.Sk);
  }
  return ToroidOverheat(problem.params, q.pc, pk, q.St);
}

}  // namespace

Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q, Real U1,
                        Real U2, const WindingOptions& options) {
  const ParameterSet& p = problem.params;
  const Real j = v.j();
  const Real pi = std::numbers::pi;
  Windings w;
  w.U1 = U1;
  w.U2 = U2;

  w.e = 4 * p.Kf * p.F * v.b() * p.Kc * q.s;
  w.I1 = p.Pg / U1;
  w.I2 = p.Pg / U2;
  w.q1 = w.I1 / j;
  w.q2 = w.I2 / (1.05 * p.R * j);
  w.d1_bare = Sqrt(4 * w.q1 / pi);
  w.d2_bare = Sqrt(4 * w.q2 / pi);
  const WindingSpace space = SpaceOf(problem, q);
  w.l1 = space.l1;
  w.l2 = space.l2;
  const Real N1computed = U1 / w.e;
  const Real N2computed = U2 / w.e;
  w.pk_computed = w.I1 * w.I1 * Resistance(N1computed, w.l1, w.q1) +
                  w.I2 * w.I2 * Resistance(N2computed, w.l2, w.q2);
  w.gk_computed = CopperMass(p, N1computed, w.l1, w.q1) + CopperMass(p, N2computed, w.l2, w.q2);

  // The primary is rounded up, so that the induction stays at or below the design's b.
  w.N1 = WindingCount(WholeAtLeast(N1computed));
  w.wire1 = ChooseWire(w.q1, p.F);
  w.wire2 = ChooseWire(w.q2, p.F);
  WindingCount(w.wire1.strands);
  WindingCount(w.wire2.strands);
  const Real a1 = WireSection(w.wire1);
  const Real a2 = WireSection(w.wire2);
  w.J1 = w.I1 / a1;
  w.J2 = w.I2 / a2;
  w.R1 = Resistance(w.N1, w.l1, a1);
  // At full load (rated currents, magnetising current neglected) each turn carries the primary's
  // voltage less its resistive drop, over N1, and each secondary turn loses I2 times its own
  // resistance: N2 is the least whole number of turns whose voltage is then still U2.
  const Real eLoad = (U1 - w.I1 * w.R1) / w.N1;
  const Real perSecondaryTurn = eLoad - w.I2 * Resistance(1, w.l2, a2);
  if (!(perSecondaryTurn > 0)) RaiseStop(kStopInvalidOperation);
  w.N2 = WindingCount(WholeAtLeast(U2 / perSecondaryTurn));
  w.R2 = Resistance(w.N2, w.l2, a2);
  w.U2_load = eLoad * w.N2 - w.I2 * w.R2;
  const Real U2open = U1 * w.N2 / w.N1;
  w.regulation = (U2open - w.U2_load) / w.U2_load;

  w.pk_built = w.I1 * w.I1 * w.R1 + w.I2 * w.I2 * w.R2;
  w.gk_built = CopperMass(p, w.N1, w.l1, a1) + CopperMass(p, w.N2, w.l2, a2);
  w.kpd_built = Efficiency(p, q.pc, w.pk_built);
  w.fill_built = (w.N1 * a1 + w.N2 * a2) * 1e-6 / space.window;
  const WindingToBuild primary{w.N1, w.wire1}, secondary{w.N2, w.wire2};
  w.wound =
      problem.type == TransformerType::kShell
          ? ShellWindingBuild(v.z() * q.am * 1000, q.cok * 1000, primary, secondary, options.build)
          : ToroidWindingBuild(q.cok * 1000, primary, secondary, options.build);
  w.surface_built = SurfaceBuilt(problem, v, q, w.wound);
  w.t_built = options.thermal == ThermalLaw::kSurface
                  ? SurfaceOverheat(q.pc + w.pk_built, w.surface_built)
                  : ModelOverheat(problem, q, w.pk_built);
  w.t_built_met = !(w.t_built > p.t_max);
  w.U2_met = !(Abs(w.U2_load - U2) > kSecondaryTolerance * U2);
  w.fits = w.wound.fits;
  return w;
}

}  // namespace trafo
