// The windings of a design: turns, currents and wires that the model's sizes imply, and the
// transformer as built from whole turns and standard wire.
#pragma once

#include <span>
#include <vector>

#include "model/magnetising.h"
#include "model/records.h"
#include "model/winding_list.h"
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
  // The rectifiers of rectified secondaries: the forward voltage of one silicon diode at its
  // rated current (V), the smoothing capacitor (uF; 0: one of a capacitance that holds the ripple
  // to ripple_share of the DC voltage, peak to peak, by the full-wave estimate I/(2 f C)).
  Real diode_drop = 0.9;
  Real capacitor = 0;
  Real ripple_share = 0.1;

  friend bool operator==(const WindingOptions&, const WindingOptions&) = default;
};

// One secondary as designed and built. Sizes in mm for wires and m for turns, currents in A,
// resistances in ohm. A centre-tapped winding is one winding of both halves' turns, carrying a
// half's current; its voltages are a half's.
struct Secondary {
  SecondaryWinding asked;

  // As the model's sizes imply them, before rounding.
  Real U_turns;  // rms voltage of all its turns at the design's volts per turn: sets the turns
  Real I;        // rms current of its turns (a half's of a centre tap) at full load
  Real q;        // copper section at 1.05*R*j
  Real d_bare;   // bare diameter of that section
  Real l;        // mean turn length, m
  Real share;    // its share of the windings' copper (turns x current over current density)

  // As built.
  Real N;        // whole turns (both halves of a centre tap)
  Wire wire;     // standard wire
  Real J;        // current density in that wire, A/mm2
  Real R;        // resistance at the ambient plus t_built (both halves)
  Real U_load;   // at full load: rms (a half's), or the DC output of a rectifier
  Real U_open;   // at no load: rms, or the DC the capacitor charges to (the peak less the diodes)
  Real U_open_rise;  // U_open over the voltage asked, less 1
  Real regulation;   // fall from no load to full load, over full load
  Real VA;           // rms volt-amperes of its turns at full load: what heats and sizes it
  // A rectified secondary's rectifier at full load (none of an ac one): the rms current over the
  // DC current, the peak of the current, the capacitor's ripple (V, peak to peak), the degrees of
  // each half period the diodes conduct, and the capacitor (uF).
  Real form_factor, I_peak, ripple, conduction_angle, capacitor;
  // A rectified secondary's rms EMF at full load (a half's), V: the rms voltage it would be rated
  // with as an ac winding.
  Real U_rms;
  bool U_met = false;  // U_load within kSecondaryTolerance of the voltage asked

  friend bool operator==(const Secondary&, const Secondary&) = default;
};

// Every figure of the windings of one design at the primary voltage U1 and its secondaries.
// Sizes in mm for wires and in m for turns, sections in mm2, currents in A, resistances in ohm,
// losses in W, weights in kg, overheat in degC; efficiency, regulation and fill are fractions.
// Reals, as the model's quantities they follow from: a zero divisor or a figure out of range
// stops the design as the model's own do, and every figure prints in the report's number forms.
struct Windings {
  Real U1;  // primary voltage (rms), V
  std::vector<Secondary> secondaries;  // in the order asked, at least one

  // As the model's sizes imply them, before rounding.
  Real e;                 // volts per turn at the design's induction b
  Real I1_rated;          // full-load primary current of ideal windings
  Real q1;                // the primary's copper section at j
  Real d1_bare;           // its bare diameter
  Real l1;                // its mean turn length, m
  Real share1;            // its share of the windings' copper
  Real pk_computed;       // copper loss of the computed turns of sections q1 and the secondaries'
  Real gk_computed;       // copper mass of those windings

  // As built.
  Real N1;             // whole turns; each secondary's raised to give its voltage at full load
  Wire wire1;          // standard wire of the primary
  Real I1;             // primary current at full load: load, core-loss and magnetising currents
  Real I1_in_phase;    // its part in phase with U1, which carries the power drawn
  Real J1;             // current density in that wire, A/mm2
  Real R1;             // resistance at the ambient plus t_built
  Real regulation_worst;  // the greatest regulation of the secondaries
  Real pk_built;       // copper loss of all windings
  Real gk_built;       // copper mass
  Real surface_built;  // outer surface of the wound transformer, cm2
  Real t_built;        // overheat with pk_built and the model's pc, by the law of the options
  Real kpd_built;      // the secondaries' output over output plus pc and pk_built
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
  // Every secondary's U_load is within kSecondaryTolerance of its voltage: false where whole
  // turns cannot come near it (one turn already gives far more than a secondary of millivolts
  // asks).
  bool U2_met = false;
  bool fits = false;  // the windings so built go into the window (wound.fits)

  // The first secondary, whose figures keep the names of a two-winding transformer's.
  const Secondary& second() const { return secondaries.front(); }

  friend bool operator==(const Windings&, const Windings&) = default;
};

// The most turns, or parallel strands, that one winding can have: ten million turns of the
// thinnest standard wire are some 200 cm2 of bare copper in the window, and a count far beyond
// is no winding at all (and would overflow the whole numbers that the outputs write).
inline constexpr double kMostTurns = 1e7;

// How far the secondary's voltage at full load may lie from the U2 asked, as a share of U2.
inline constexpr double kSecondaryTolerance = 0.1;

// Whether every secondary gives at least its voltage at full load. Where the primary's drop grows
// faster than a secondary's turns add (a small transformer wound of wire far too thin) no number
// of turns reaches it; the searches as built take such a point as one that cannot be wound.
bool ReachesU2(const Windings& w);

// A secondary's rating as ideal windings have it: the rms voltage of its turns (both halves of a
// centre tap; a rectified one's EMF for its DC voltage at a resistive drop of 5 %), the rms
// current they carry and the share of their ampere-turns that the primary carries (1 but for a
// centre tap's rectifier, whose halves conduct in turn). A design's windings start from it.
struct SecondaryRating {
  Real U_turns, I, primaryShare;
};

// The ratings of the secondaries of `list` for the problem's Pg and F: a pure function, which a
// search works out once for all its points. Stops where a rectifier's circuit does (207).
std::vector<SecondaryRating> RateSecondaries(const Problem& problem, const WindingList& list,
                                             const WindingOptions& options = {});

// The rms currents of the windings of ideal windings at full load, the primary's first: those
// that size their wire. The primary carries the secondaries' ampere-turns; the one secondary of a
// plain transformer carries the power Pg.
std::vector<Real> RatedCurrents(const Problem& problem, const WindingList& list,
                                const WindingOptions& options = {});

// The overall power of the windings, V*A, as the model defines it: the mean of the primary's and
// the secondaries' V*A, for ideal windings. Of a list that states its currents.
Real OverallPower(const Problem& problem, const WindingList& list,
                  const WindingOptions& options = {});

// The windings of the design at point v of `problem`, whose model quantities (the same type's
// model at v) are q, for the windings `list` (V, A), built and heated as `options` say. A pure
// function of its inputs. The checked arithmetic stops on a zero voltage (200) or a negative one
// (207); a design whose resistive drop leaves no voltage to give a secondary's at full load stops
// with 207, and one whose turns or strands exceed kMostTurns (voltages far beyond the core's
// volts per turn, a current beyond any wire) with 201.
Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q,
                        const WindingList& list, const WindingOptions& options = {});

// The same with the secondaries' ratings already worked out, RateSecondaries(problem, list,
// options).
Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q,
                        const WindingList& list, std::span<const SecondaryRating> ratings,
                        const WindingOptions& options);

// The plain transformer of one secondary U2 that carries the power Pg.
inline Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q,
                               Real U1, Real U2, const WindingOptions& options = {}) {
  return DesignWindings(problem, v, q, PlainWindings(U1.value, U2.value), options);
}

}  // namespace trafo
