// The windings of a design: turns, currents and wires that the model's sizes imply, and the
// transformer as built from whole turns and standard wire.
#pragma once

#include "model/magnetising.h"
#include "model/records.h"
#include "model/winding_build.h"
#include "model/wire_series.h"

namespace trafo {

// The law of the overheat as built: the model's own (its heat-transfer coefficient alpha over its
// cooling surfaces), or the natural-convection surface law of small transformer handbooks,
// t = 450 (P/A)^0.826 degC with P the losses in W and A the outer surface of the wound
// transformer in cm2.
enum class ThermalLaw { kModel, kSurface };

// The effective air gap of the joints of a stacked EI core, mm over one magnetic path: its E and
// I laminations interleaved one by one (the flux crosses each joint through the neighbouring
// sheets), or butt-stacked (all E's one way, the flux crossing the joint's gap of burr and
// coating). Handbook estimates of small-transformer design (McLyman, Transformer and Inductor
// Design Handbook, on the gap of stacked laminations); a wound toroid has none.
inline constexpr double kInterleavedJointGap = 0.02;
inline constexpr double kButtJointGap = 0.1;

// The remanence left in a core when it is switched off, as a share of its working peak
// induction, for the worst inrush: a gapless wound ring keeps most of its induction (0.8, the
// worst case that guides to the inrush of transformers take); the joints of a stacked core shear
// its loop down to about 0.2.
inline constexpr double kToroidRemanence = 0.8;
inline constexpr double kStackedRemanence = 0.2;

// What the windings are worked out with besides the design and the voltages.
struct WindingOptions {
  BuildSettings build;
  ThermalLaw thermal = ThermalLaw::kModel;
  Conductor conductor = Conductor::kCopper;
  Real ambient = 25;            // degC: the windings run at it plus their overheat as built
  Real supply_tolerance = 0.1;  // the mains' upper tolerance, a share of U1
  Real joint_gap = kInterleavedJointGap;  // mm, a shell-type core's (a toroid has none)
  MagnetisingCurve curve;                 // of the core's material; empty where none is known

  friend bool operator==(const WindingOptions&, const WindingOptions&) = default;
};

// Every figure of the windings of one design at the primary and secondary voltages U1 and U2.
// Sizes in mm for wires and in m for turns, sections in mm2, currents in A, resistances in ohm,
// losses in W, weights in kg, overheat in degC; efficiency, regulation and fill are fractions.
// Reals, as the model's quantities they follow from: a zero divisor or a figure out of range
// stops the design as the model's own do, and every figure prints in the report's number forms.
struct Windings {
  Real U1, U2;  // primary and secondary voltage (rms), V

  // As the model's sizes imply them, before rounding.
  Real e;                 // volts per turn at the design's induction b
  Real I1_rated, I2;      // full-load currents: each winding carries the power Pg
  Real q1, q2;            // copper sections, the primary's at j, the secondary's at 1.05*R*j
  Real d1_bare, d2_bare;  // bare diameters of those sections
  Real l1, l2;            // mean turn lengths, m
  Real pk_computed;       // copper loss of U1/e and U2/e turns of sections q1, q2
  Real gk_computed;       // copper mass of those windings

  // As built.
  Real N1, N2;         // whole turns; N2 raised to give U2 at full load
  Wire wire1, wire2;   // standard wire of each winding
  Real I1;             // primary current at full load: load, core-loss and magnetising currents
  Real I1_in_phase;    // its part in phase with U1, which carries the power drawn
  Real J1, J2;         // current densities in that wire, A/mm2
  Real R1, R2;         // resistances at the ambient plus t_built
  Real U2_load;        // secondary voltage at full load, V (U2 or a little above)
  Real U2_open;        // secondary voltage at no load, V
  Real U2_open_rise;   // U2_open over U2, less 1
  Real regulation;     // fall of the secondary voltage from no load to full load, over full load
  Real pk_built;       // copper loss I1^2*R1 + I2^2*R2
  Real gk_built;       // copper mass
  Real surface_built;  // outer surface of the wound transformer, cm2
  Real t_built;        // overheat with pk_built and the model's pc, by the law of the options
  Real kpd_built;      // output U2_load*I2 over output plus pc and pk_built
  // At no load. I_fe and b_high are figures of every design; the rest need the material's
  // magnetising curve (`magnetised`).
  Real I_fe;            // core-loss current pc/U1, A
  Real I_mu;            // magnetising current, rms, A
  Real I0;              // no-load current, the two in quadrature, A
  Real S0;              // no-load apparent power U1*I0, V*A
  Real I0_share;        // I0 over I1
  Real b_high;          // peak induction at U1*(1 + supply tolerance), T
  Real I0_high;         // no-load current there, A
  Real I_inrush;        // worst first peak of the inrush current, A
  Real I_inrush_share;  // I_inrush over the peak of I1
  bool magnetised = false;
  Real fill_built;           // copper share of the window (toroid: of the hole of the ring)
  WindingBuild wound;        // how the turns go into the window (shell: height z*am, width cok)
  bool t_built_met = false;  // t_built does not exceed t_max
  // U2_load is within kSecondaryTolerance of U2: false where whole turns cannot come near it (one
  // turn already gives far more than a secondary of millivolts asks).
  bool U2_met = false;
  bool fits = false;  // the windings so built go into the window (wound.fits)

  friend bool operator==(const Windings&, const Windings&) = default;
};

// The most turns, or parallel strands, that one winding can have: ten million turns of the
// thinnest standard wire are some 200 cm2 of bare copper in the window, and a count far beyond
// is no winding at all (and would overflow the whole numbers that the outputs write).
inline constexpr double kMostTurns = 1e7;

// How far the secondary's voltage at full load may lie from the U2 asked, as a share of U2.
inline constexpr double kSecondaryTolerance = 0.1;

// Whether the secondary gives at least U2 at full load. Where the primary's drop grows faster than
// the secondary's turns add (a small transformer wound of wire far too thin) no N2 reaches it;
// the searches as built take such a point as one that cannot be wound.
inline bool ReachesU2(const Windings& w) {
  return !(w.U2_load < w.U2 * (1 - 1e-12));
}

// The windings of the design at point v of `problem`, whose model quantities (the same type's
// model at v) are q, for the voltages U1 and U2 (V), built and heated as `options` say. A pure
// function of its inputs. The checked
// arithmetic stops on a zero voltage (200) or a negative one (207); a design whose resistive drop
// leaves no voltage to give U2 at full load stops with 207, and one whose turns or strands exceed
// kMostTurns (voltages far beyond the core's volts per turn, a current beyond any wire) with 201.
Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q, Real U1,
                        Real U2, const WindingOptions& options = {});

}  // namespace trafo
