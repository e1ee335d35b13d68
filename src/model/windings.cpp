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

#include <cmath>
#include <numbers>

#include "model/laws.h"
#include "model/shell_model.h"
#include "model/toroid_model.h"

namespace trafo {
namespace {

// Passes of the fixed points below: each converges in a few; the limit only ends a design whose
// turns cannot settle.
constexpr int kMostPasses = 60;

// The hottest winding whose resistance is worked out, degC: above the thermal class of every
// enamel of IEC 60317 (240 at most) a winding has burnt, and a design whose windings run away
// (each pass hotter than the last) has its resistances taken there, so that its figures still
// show how far it is over.
constexpr double kHottestWinding = 250;

// A current or voltage as a phasor: its in-phase part and its part in quadrature, leading.
struct Phasor {
  Real re, im;
};
Real Magnitude(Phasor p) {
  return Sqrt(p.re * p.re + p.im * p.im);
}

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

// Resistance of N turns of mean length l (m) and conductor section a (mm2) of resistivity rho
// (ohm*mm2/m), ohm.
Real Resistance(Real rho, Real N, Real l, Real a) {
  return rho * N * l / a;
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

// The primary at full load, N2 turns on the secondary: the primary's current and the voltage of
// its turns (both as phasors against U1), and the secondary's voltage at the rated current.
struct LoadState {
  Phasor I1, E;
  Real Emag;  // |E|
  Real U2_load;
};

// The load is resistive: the secondary's current I2 is in phase with the turns' voltage E, and so
// are its share of the primary current I2*N2/N1 and the core-loss current pc/|E|, together a; the
// magnetising current m = I_mu lags it by a quarter period. U1 is E plus the primary's drop
// R1*I1, so in E's frame U1 = |E| + R1*a - j*R1*m, whose magnitude gives
// |E| + R1*(I2*N2/N1 + pc/|E|) = K = sqrt(U1^2 - (R1*m)^2), a quadratic in |E| whose greater
// root is the working one. Then U1 times the in-phase part of I1 is
// U2_load*I2 + pc + I1^2*R1 + I2^2*R2. A primary whose drop leaves no root stops with 207.
LoadState FullLoad(Real U1, Real N1, Real N2, Real I2, Real R1, Real R2, Real pc, Real I_mu) {
  // Without a magnetising current K is U1 itself.
  const Real K = I_mu == 0 ? U1 : Sqrt(U1 * U1 - R1 * I_mu * (R1 * I_mu));
  const Real half = (K - R1 * (I2 * N2 / N1)) / 2;
  const Real E = half + Sqrt(half * half - R1 * pc);
  const Real a = I2 * N2 / N1 + pc / E;
  // The unit phasor of E in U1's frame is the conjugate of U1's in E's frame, over U1.
  const Real c = (E + R1 * a) / U1, d = R1 * I_mu / U1;
  LoadState s;
  s.E = {E * c, E * d};
  s.Emag = E;
  s.I1 = {a * c + I_mu * d, a * d - I_mu * c};
  s.U2_load = E * N2 / N1 - I2 * R2;
  return s;
}

// The first peak of the inrush current, A: switched on at the voltage's zero the core's induction
// would swing from the remanence Br by twice the working peak b. Up to the saturation Bs the
// core takes the curve's ampere-turns (turnsPeak over N1, at the least of 2b + Br and Bs); what
// would rise above Bs is carried by the primary as an air-core coil of reactance X and
// resistance R (Holcomb's estimate): sqrt(2)*U1/|R + jX| * (2b + Br - Bs)/b more.
Real InrushPeak(Real U1, Real X, Real R, Real b, Real Br, Real Bs, Real turnsPeak) {
  const Real excess = 2 * b + Br - Bs;
  if (!(excess > 0)) return turnsPeak;
  return turnsPeak + Sqrt(Real{2}) * U1 / Sqrt(X * X + R * R) * excess / b;
}

// The inductance of the primary without its core, H: N1 turns round the area of its mean turn
// (the core's section am by bm widened evenly to the mean turn's length l1, m) over the coil's
// length along the flux (shell-type: the window's height less the former and the margins; toroid:
// the ring's mean circle), as a long coil has it.
Real AirCoreInductance(const Problem& problem, DesignVector v, const DesignQuantities& q, Real N1,
                       Real l1, const BuildSettings& build) {
  const Real widen = (l1 - 2 * (q.am + q.bm)) / 4;
  const Real grow = widen > 0 ? widen : Real{0};
  const Real area = (q.am + grow) * (q.bm + grow);
  Real length = q.lw;
  if (problem.type == TransformerType::kShell) {
    length = v.z() * q.am - (2 * build.former_wall + 2 * build.end_margin) / 1000;
    if (!(length > 0.1 * v.z() * q.am)) length = 0.1 * v.z() * q.am;
  }
  return kMu0 * N1 * N1 * area / length;
}

}  // namespace

Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q, Real U1,
                        Real U2, const WindingOptions& options) {
  const ParameterSet& p = problem.params;
  const bool shell = problem.type == TransformerType::kShell;
  const Real j = v.j();
  const Real pi = std::numbers::pi;
  Windings w;
  w.U1 = U1;
  w.U2 = U2;

  w.e = 4 * p.Kf * p.F * v.b() * p.Kc * q.s;
  w.I1_rated = p.Pg / U1;
  w.I2 = p.Pg / U2;
  w.q1 = w.I1_rated / j;
  w.q2 = w.I2 / (1.05 * p.R * j);
  w.d1_bare = Sqrt(4 * w.q1 / pi);
  w.d2_bare = Sqrt(4 * w.q2 / pi);
  const WindingSpace space = SpaceOf(problem, q);
  w.l1 = space.l1;
  w.l2 = space.l2;
  const Real N1computed = U1 / w.e;
  const Real N2computed = U2 / w.e;
  const Real rhoModel = kCopperResistivity;
  w.pk_computed = w.I1_rated * w.I1_rated * Resistance(rhoModel, N1computed, w.l1, w.q1) +
                  w.I2 * w.I2 * Resistance(rhoModel, N2computed, w.l2, w.q2);
  w.gk_computed = CopperMass(p, N1computed, w.l1, w.q1) + CopperMass(p, N2computed, w.l2, w.q2);

  // The primary is rounded up, so that the induction stays at or below the design's b.
  w.N1 = WindingCount(WholeAtLeast(N1computed));
  w.wire1 = ChooseWire(w.q1, p.F);
  w.wire2 = ChooseWire(w.q2, p.F);
  WindingCount(w.wire1.strands);
  WindingCount(w.wire2.strands);
  const Real a1 = WireSection(w.wire1);
  const Real a2 = WireSection(w.wire2);

  // At no load: the induction of U1 over N1 whole turns, and the currents it takes.
  const Real bBuilt = v.b() * N1computed / w.N1;
  const Real lFe = shell ? q.Vc / q.s : q.lw;
  const Real gap = shell ? options.joint_gap / 1000 : Real{0};
  const Real high = 1 + options.supply_tolerance;
  w.magnetised = !options.curve.empty();
  w.I_fe = q.pc / U1;
  w.b_high = bBuilt * high;
  if (w.magnetised) {
    w.I_mu = MagnetisingAmpereTurns(options.curve, bBuilt, lFe, gap) / w.N1;
    const Real I_fe_high = q.pc * Exp(Ln(high) * p.AF) / (U1 * high);
    const Real I_mu_high = MagnetisingAmpereTurns(options.curve, w.b_high, lFe, gap) / w.N1;
    w.I0_high = Sqrt(I_fe_high * I_fe_high + I_mu_high * I_mu_high);
  }
  w.I0 = Sqrt(w.I_fe * w.I_fe + w.I_mu * w.I_mu);
  w.S0 = U1 * w.I0;

  // The windings run at the ambient plus their overheat, which their loss sets: from the
  // model's overheat, each pass takes the resistances at the last pass's t_built. Within each,
  // N2 is the least whole number of turns whose voltage at full load is still U2, the primary's
  // current following the secondary's turns.
  Real T = options.ambient + q.t;
  if (T > kHottestWinding) T = kHottestWinding;
  double lastT = 0, lastMiss = 0;  // the pass before: its temperature and hot - T
  Real R2perTurn = 0;
  LoadState load;
  Real builtN2 = 0;
  w.N2 = WindingCount(WholeAtLeast(N2computed));
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const Real rho = Resistivity(options.conductor, T);
    w.R1 = Resistance(rho, w.N1, w.l1, a1);
    R2perTurn = Resistance(rho, 1, w.l2, a2);
    load = FullLoad(U1, w.N1, w.N2, w.I2, w.R1, w.N2 * R2perTurn, q.pc, w.I_mu);
    for (int turns = 0; turns < kMostPasses; ++turns) {
      const Real perSecondaryTurn = load.Emag / w.N1 - w.I2 * R2perTurn;
      if (!(perSecondaryTurn > 0)) RaiseStop(kStopInvalidOperation);
      const Real N2 = WindingCount(WholeAtLeast(U2 / perSecondaryTurn));
      if (N2 == w.N2) break;
      const LoadState more = FullLoad(U1, w.N1, N2, w.I2, w.R1, N2 * R2perTurn, q.pc, w.I_mu);
      // Where more turns give less voltage (the primary's drop grows faster than the turns), U2
      // cannot be reached: the turns so far give the most.
      if (N2 > w.N2 && !(more.U2_load > load.U2_load)) break;
      w.N2 = N2;
      load = more;
    }
    w.R2 = w.N2 * R2perTurn;
    w.I1 = Magnitude(load.I1);
    w.I1_in_phase = load.I1.re;
    w.pk_built = w.I1 * w.I1 * w.R1 + w.I2 * w.I2 * w.R2;
    if (!(w.N2 == builtN2)) {  // the build follows the turns alone
      builtN2 = w.N2;
      const WindingToBuild primary{w.N1, w.wire1}, secondary{w.N2, w.wire2};
      w.wound = shell ? ShellWindingBuild(v.z() * q.am * 1000, q.cok * 1000, primary, secondary,
                                          options.build)
                      : ToroidWindingBuild(q.cok * 1000, primary, secondary, options.build);
      w.surface_built = SurfaceBuilt(problem, v, q, w.wound);
    }
    w.t_built = options.thermal == ThermalLaw::kSurface
                    ? SurfaceOverheat(q.pc + w.pk_built, w.surface_built)
                    : ModelOverheat(problem, q, w.pk_built);
    Real hot = options.ambient + w.t_built;
    if (hot > kHottestWinding) hot = kHottestWinding;
    const double miss = (hot - T).value;
    if (std::fabs(miss) <= 1e-12 * (1 + std::fabs(hot.value))) break;
    // The secant through this pass and the last finds the temperature in a few passes; where it
    // leaves the windings' range (a step of N2 between them), the plain step to `hot`.
    double next = hot.value;
    if (pass > 0 && miss != lastMiss) {
      const double secant = T.value - miss * (T.value - lastT) / (miss - lastMiss);
      if (secant >= options.ambient.value && secant <= kHottestWinding) next = secant;
    }
    lastT = T.value;
    lastMiss = miss;
    T = next;
  }
  w.U2_load = load.U2_load;
  w.gk_built = CopperMass(p, w.N1, w.l1, a1) + CopperMass(p, w.N2, w.l2, a2);
  w.fill_built = (w.N1 * a1 + w.N2 * a2) * 1e-6 / space.window;
  w.J1 = w.I1 / a1;
  w.J2 = w.I2 / a2;
  w.kpd_built = OutputEfficiency(w.U2_load * w.I2, q.pc, w.pk_built);
  w.I0_share = w.I0 / w.I1;

  // Off load the primary carries I0 alone: its drop, I_fe in phase with U1 and I_mu behind it.
  const Phasor E0{U1 - w.R1 * w.I_fe, w.R1 * w.I_mu};
  w.U2_open = Magnitude(E0) * w.N2 / w.N1;
  w.U2_open_rise = w.U2_open / U2 - 1;
  w.regulation = (w.U2_open - w.U2_load) / w.U2_load;

  if (w.magnetised) {
    const Real R1cold = Resistance(Resistivity(options.conductor, options.ambient), w.N1, w.l1, a1);
    const Real X = 2 * pi * p.F * AirCoreInductance(problem, v, q, w.N1, w.l1, options.build);
    const Real Br = (shell ? kStackedRemanence : kToroidRemanence) * bBuilt;
    const Real Bs = options.curve.back().B;
    const Real swing = 2 * bBuilt + Br;
    const Real held = swing < Bs ? swing : Bs;
    const Real turnsPeak = PeakAmpereTurns(options.curve, held, lFe, gap) / w.N1;
    w.I_inrush = InrushPeak(U1, X, R1cold, bBuilt, Br, Bs, turnsPeak);
    w.I_inrush_share = w.I_inrush / (Sqrt(Real{2}) * w.I1);
  }

  w.t_built_met = !(w.t_built > p.t_max);
  w.U2_met = !(Abs(w.U2_load - U2) > kSecondaryTolerance * U2);
  w.fits = w.wound.fits;
  return w;
}

}  // namespace trafo
