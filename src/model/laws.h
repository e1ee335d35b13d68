// The physical laws that the two transformer models, the windings and the searches share: the
// core's volume and loss, the copper loss, the masses, the overheat, the efficiency and the
// criterion, each written once.
//
// Each is a Real formula rounded step by step as written, left to right, with the grouping shown:
// every figure of a design, and so every report, table and chart, was computed in exactly this
// order, and a regrouping would move their last bits. The models call them on every evaluation
// of every search, so each is inlined into its caller, as the formula itself was.
#pragma once

#include "model/records.h"

namespace trafo {

// The core volume of the shell-type model, m3: the section s (m2) of the centre limb times the
// mean path (2.2*z + 2*x + pi/2)*am round the two windows, x and z the window's width and height
// over am. 1.570795 stands for pi/2, as the design method gives it.
[[gnu::always_inline]] inline Real ShellCoreVolume(Real x, Real z, Real s, Real am) {
  return (2.2 * z + 2 * x + 1.570795) * (s * am);
}

// The length of the mean circle of a ring of radial width am and hole diameter cok, m. 6.28318
// stands for 2 pi.
[[gnu::always_inline]] inline Real RingMeanCircle(Real am, Real cok) {
  return (am / 2 + cok / 2) * 6.28318;
}

// The core volume of the toroid, m3: its section s (m2) swept round its mean circle lw (m).
[[gnu::always_inline]] inline Real ToroidCoreVolume(Real lw, Real s) {
  return lw * s;
}

// The core's mass, kg: the volume Vc (m3) filled to the share Kc at the density gc_density (g/cm3).
[[gnu::always_inline]] inline Real CoreMass(const ParameterSet& p, Real Vc) {
  return Vc * p.Kc * p.gc_density * 1000;
}

// The windings' mass, kg: the winding space Vk (m3), the share Ko of it copper, at the density
// gk_density (g/cm3).
[[gnu::always_inline]] inline Real WindingMass(const ParameterSet& p, Real Vk) {
  return p.Ko * p.gk_density * Vk * 1000;
}

// The core loss, W: the specific loss P1 (W/kg at B1, F1) scaled by (b/B1)^AF and (F/F1)^GM,
// times the mass of the core volume Vc (m3).
[[gnu::always_inline]] inline Real CoreLoss(const ParameterSet& p, Real GM, Real b, Real Vc) {
  return Exp(Ln(b / p.B1) * p.AF) * Exp(Ln(p.F / p.F1) * GM) * p.gc_density * p.Kc * Vc * p.P1 *
         1000;
}

// The copper loss of winding space at the current density j (A/mm2): j^2 times the copper's
// resistivity, for the share Ko of the space that is copper. In W per mm2*m, so 1e6 times it is
// the loss per m3; each model applies the 1e6 at its own step.
[[gnu::always_inline]] inline Real CopperLossPerVolume(const ParameterSet& p, Real j) {
  return j * j * kCopperResistivity * p.Ko;
}

// The resistivity of the conductor at the temperature T (degC), ohm*mm2/m: its value at 20 degC
// raised by its temperature coefficient per kelvin. Annealed copper 1/58 ohm*mm2/m and 0.00393/K
// (IEC 60028, the international annealed copper standard); hard-drawn aluminium 0.028264 and
// 0.00403/K (IEC 60889). Copper at 25 degC of ambient and 50 degC of overheat is 0.020968, the
// models' 0.021 within 0.2 %.
inline Real Resistivity(Conductor conductor, Real T) {
  if (conductor == Conductor::kAluminium) return 0.028264 * (1 + 0.00403 * (T - 20));
  return 1.0 / 58 * (1 + 0.00393 * (T - 20));
}

// The overheat, degC: the losses pc + pk (W) over the cooling surface (m2) at the heat-transfer
// coefficient alpha (W/(cm2*degC)).
[[gnu::always_inline]] inline Real Overheat(const ParameterSet& p, Real pc, Real pk, Real surface) {
  return (pc + pk) / (p.alpha * 1e4 * surface);
}

// The efficiency as the model defines it, a fraction: the power less the losses pc + pk, over
// the power.
[[gnu::always_inline]] inline Real Efficiency(const ParameterSet& p, Real pc, Real pk) {
  return (p.Pg - (pc + pk)) / p.Pg;
}

// The efficiency as datasheets and standards give it, a fraction: the output (W) over the output
// and the losses pc + pk.
inline Real OutputEfficiency(Real output, Real pc, Real pk) {
  return output / (output + (pc + pk));
}

// What the criterion weighs of the windings (gk, kg) and the core (gc, kg): their mass, kg, or
// their volume, dm3 (kg over g/cm3).
[[gnu::always_inline]] inline Real CriterionMeasure(const ParameterSet& p, Criterion criterion,
                                                    Real gk, Real gc) {
  if (criterion == Criterion::kMass) return gk + gc;
  return gk / p.gk_density + gc / p.gc_density;
}

// The criterion: that measure per V*A, the specific mass Ves (kg/(V*A)) or the specific volume
// Vmin (dm3/(V*A)).
[[gnu::always_inline]] inline Real CriterionValue(const ParameterSet& p, Criterion criterion,
                                                  Real gk, Real gc) {
  return CriterionMeasure(p, criterion, gk, gc) / p.Pg;
}

}  // namespace trafo
