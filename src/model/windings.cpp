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
#include "model/rectifier.h"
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

// The primary at full load: its current and the voltage of its turns (both as phasors against
// U1).
struct LoadState {
  Phasor I1, E;
  Real Emag;  // |E|
};

// The secondaries' currents are in phase with the turns' voltage E (an ac load is resistive; a
// rectifier's pulses are counted by their rms), and so are their share A of the primary current
// (their ampere-turns over N1) and the core-loss current pc/|E|, together a; the magnetising
// current m = I_mu lags it by a quarter period. U1 is E plus the primary's drop R1*I1, so in E's
// frame U1 = |E| + R1*a - j*R1*m, whose magnitude gives |E| + R1*(A + pc/|E|) = K =
// sqrt(U1^2 - (R1*m)^2), a quadratic in |E| whose greater root is the working one. With one ac
// secondary U1 times the in-phase part of I1 is then U2_load*I2 + pc + I1^2*R1 + I2^2*R2. A
// primary whose drop leaves no root stops with 207.
LoadState FullLoad(Real U1, Real A, Real R1, Real pc, Real I_mu) {
  // Without a magnetising current K is U1 itself.
  const Real K = I_mu == 0 ? U1 : Sqrt(U1 * U1 - R1 * I_mu * (R1 * I_mu));
  const Real half = (K - R1 * A) / 2;
  const Real E = half + Sqrt(half * half - R1 * pc);
  const Real a = A + pc / E;
  // The unit phasor of E in U1's frame is the conjugate of U1's in E's frame, over U1.
  const Real c = (E + R1 * a) / U1, d = R1 * I_mu / U1;
  LoadState s;
  s.E = {E * c, E * d};
  s.Emag = E;
  s.I1 = {a * c + I_mu * d, a * d - I_mu * c};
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

bool ReachesU2(const Windings& w) {
  for (const Secondary& k : w.secondaries) {
    if (k.U_load < k.asked.U * (1 - 1e-12)) return false;
  }
  return true;
}

namespace {

using Rating = SecondaryRating;

// The resistive drop a rectified secondary is rated with before its windings are known: its
// series resistance is taken as 5 % of the load's Udc/Idc, a small transformer's usual share.
constexpr double kNominalDrop = 0.05;

// The rectifier of a rectified secondary, all but its EMF: one conducting path, of a half of a
// centre-tapped winding, with series resistance Rs.
RectifierCircuit RectifierOf(const SecondaryWinding& s, Real F, Real Rs,
                             const WindingOptions& options) {
  const Real diodes = s.load == WindingLoad::kBridge ? 2 : 1;
  const Real Udc = s.U, Idc = s.I;
  const Real C = options.capacitor > 0 ? options.capacitor * 1e-6
                                       : Idc / (2 * F * (options.ripple_share * Udc));
  return {0, Rs, diodes * options.diode_drop, C, Idc, F};
}

// A half of a centre tap carries the pulses of every other half period: the rms of the pulses
// over sqrt(2), and the primary carries the halves' turns alternately, half the winding's.
constexpr double kHalfShare = 0.70710678118654752440;

Rating RatingOf(const SecondaryWinding& s, Real Pg, Real F, const WindingOptions& options) {
  if (s.I == 0) return {s.U, Pg / s.U, 1};
  const Real halves = s.centreTapped || s.load == WindingLoad::kCentreTap ? 2 : 1;
  if (!s.Rectified()) return {halves * s.U, s.I, 1};
  RectifierCircuit c = RectifierOf(s, F, kNominalDrop * (Real{s.U} / s.I), options);
  c.E = EmfForDc(c, s.U);
  const RectifierState state = SolveRectifier(c);
  if (s.load == WindingLoad::kBridge) return {c.E, state.I_rms, 1};
  return {halves * c.E, state.I_rms * kHalfShare, kHalfShare};
}

}  // namespace

std::vector<SecondaryRating> RateSecondaries(const Problem& problem, const WindingList& list,
                                             const WindingOptions& options) {
  if (list.secondaries.empty() || static_cast<int>(list.secondaries.size()) > kMostSecondaries) {
    RaiseStop(kStopInvalidOperation);
  }
  std::vector<Rating> ratings;
  for (const SecondaryWinding& s : list.secondaries) {
    ratings.push_back(RatingOf(s, problem.params.Pg, problem.params.F, options));
  }
  return ratings;
}

namespace {

// The primary's V*A of ideal windings: the power Pg where the one secondary carries it, the
// secondaries' ampere-turns at the volts per turn otherwise.
Real PrimaryVA(const Problem& problem, const WindingList& list, std::span<const Rating> ratings) {
  if (list.secondaries.size() == 1 && list.secondaries[0].I == 0) return problem.params.Pg;
  Real S = 0;
  for (const Rating& r : ratings) S = S + r.U_turns * r.I * r.primaryShare;
  return S;
}

}  // namespace

std::vector<Real> RatedCurrents(const Problem& problem, const WindingList& list,
                                const WindingOptions& options) {
  const std::vector<Rating> ratings = RateSecondaries(problem, list, options);
  std::vector<Real> currents{PrimaryVA(problem, list, ratings) / list.U1};
  for (const Rating& r : ratings) currents.push_back(r.I);
  return currents;
}

Real OverallPower(const Problem& problem, const WindingList& list,
                  const WindingOptions& options) {
  const std::vector<Rating> ratings = RateSecondaries(problem, list, options);
  Real S2 = 0;
  for (const Rating& r : ratings) S2 = S2 + r.U_turns * r.I;
  return (PrimaryVA(problem, list, ratings) + S2) / 2;
}

Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q,
                        const WindingList& list, const WindingOptions& options) {
  return DesignWindings(problem, v, q, list, RateSecondaries(problem, list, options), options);
}

Windings DesignWindings(const Problem& problem, DesignVector v, const DesignQuantities& q,
                        const WindingList& list, std::span<const SecondaryRating> ratings,
                        const WindingOptions& options) {
  const ParameterSet& p = problem.params;
  const bool shell = problem.type == TransformerType::kShell;
  const Real j = v.j();
  const Real pi = std::numbers::pi;
  const Real U1 = list.U1;
  const std::size_t n = ratings.size();
  if (n != list.secondaries.size()) RaiseStop(kStopInvalidOperation);
  Windings w;
  w.U1 = U1;
  w.secondaries.resize(n);

  w.e = 4 * p.Kf * p.F * v.b() * p.Kc * q.s;
  w.I1_rated = PrimaryVA(problem, list, ratings) / U1;
  w.q1 = w.I1_rated / j;
  w.d1_bare = Sqrt(4 * w.q1 / pi);
  const WindingSpace space = SpaceOf(problem, q);
  w.l1 = space.l1;
  const Real N1computed = U1 / w.e;
  const Real rhoModel = kCopperResistivity;
  w.pk_computed = w.I1_rated * w.I1_rated * Resistance(rhoModel, N1computed, w.l1, w.q1);
  w.gk_computed = CopperMass(p, N1computed, w.l1, w.q1);
  Real copper = N1computed * w.q1;
  for (std::size_t k = 0; k < n; ++k) {
    Secondary& s = w.secondaries[k];
    s.asked = list.secondaries[k];
    s.U_turns = ratings[k].U_turns;
    s.I = ratings[k].I;
    s.q = s.I / (1.05 * p.R * j);
    s.d_bare = Sqrt(4 * s.q / pi);
    // The secondaries lie together in the model's space of the secondary, over its mean turn.
    s.l = space.l2;
    const Real Ncomputed = s.U_turns / w.e;
    w.pk_computed = w.pk_computed + s.I * s.I * Resistance(rhoModel, Ncomputed, s.l, s.q);
    w.gk_computed = w.gk_computed + CopperMass(p, Ncomputed, s.l, s.q);
    s.share = Ncomputed * s.q;
    copper = copper + s.share;
    // The first guess of the whole turns: those of the computed voltage.
    s.N = Ncomputed;
  }
  w.share1 = N1computed * w.q1 / copper;
  for (Secondary& s : w.secondaries) s.share = s.share / copper;

  // The primary is rounded up, so that the induction stays at or below the design's b.
  w.N1 = WindingCount(WholeAtLeast(N1computed));
  w.wire1 = ChooseWire(w.q1, p.F);
  WindingCount(w.wire1.strands);
  const Real a1 = WireSection(w.wire1);
  std::vector<Real> a(n);
  for (std::size_t k = 0; k < n; ++k) {
    Secondary& s = w.secondaries[k];
    s.wire = ChooseWire(s.q, p.F);
    WindingCount(s.wire.strands);
    a[k] = WireSection(s.wire);
    s.N = WindingCount(WholeAtLeast(s.N));
  }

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

  // The secondaries' ampere-turns over N1, in phase with E.
  const auto referred = [&] {
    Real A = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const Secondary& s = w.secondaries[k];
      A = A + s.I * ratings[k].primaryShare * s.N / w.N1;
    }
    return A;
  };
  // The voltage asked of a secondary, of all its turns.
  const auto turnsVoltage = [&](std::size_t k) {
    const SecondaryWinding& asked = list.secondaries[k];
    return asked.centreTapped ? 2 * asked.U : Real{asked.U};
  };
  // Each ac secondary's rms voltage at full load, of all its turns (a rectified one's EMF).
  std::vector<Real> loadVoltage(n), perTurn(n);
  std::vector<RectifierState> rectified(n);
  const auto loadVoltages = [&](const LoadState& state, std::vector<Real>& out) {
    for (std::size_t k = 0; k < n; ++k) {
      const Secondary& s = w.secondaries[k];
      if (s.asked.Rectified()) continue;
      out[k] = state.Emag * s.N / w.N1 - s.I * (s.N * perTurn[k]);
    }
  };
  // A rectified secondary of N turns: its rectifier fed by the EMF of one conducting path behind
  // the resistance of the windings referred to it, the source the rectifier sees: the primary's
  // EMF `open` as it is without this secondary's current (the primary's drop by the other
  // windings' currents, the core-loss and the magnetising current), whose own drop the referred
  // resistance carries. So the rectifier needs no guess of its own current.
  const auto rectifierAt = [&](std::size_t k, Real open, Real N) {
    const Secondary& s = w.secondaries[k];
    const bool tapped = s.asked.load == WindingLoad::kCentreTap;
    const Real pathTurns = tapped ? N / 2 : N;
    const Real ratio = pathTurns / w.N1;
    const Real Rs = pathTurns * perTurn[k] + w.R1 * ratio * ratio;
    RectifierCircuit c = RectifierOf(s.asked, p.F, Rs, options);
    c.E = open * ratio;
    return SolveRectifier(c);
  };
  // The least whole turns whose DC output at the rated current is still the DC voltage asked.
  // Each rectified secondary's fall of the DC voltage from its turns to one turn fewer, as last
  // worked out (0: not yet): where the DC voltage exceeds the one asked by clearly less, one turn
  // fewer falls short without solving it again.
  std::vector<Real> turnStep(n, Real{0});
  const auto rectifiedTurns = [&](std::size_t k) {
    const Secondary& s = w.secondaries[k];
    const Real U = s.asked.U;
    const Real Vd = RectifierOf(s.asked, p.F, 1, options).Vd;
    const Real own = s.I * ratings[k].primaryShare * s.N / w.N1;
    const Real open = FullLoad(U1, referred() - own, w.R1, q.pc, w.I_mu).Emag;
    Real N = s.N;
    Real short_ = 0;  // a count of turns known to fall short, 0 for none
    RectifierState at = rectifierAt(k, open, N);
    if (at.Udc < U) {
      // The EMF grows with the turns: steps by proportion to the DC voltage and the diodes'
      // drop, each at least one turn, until the turns give it or more turns give no more.
      for (int step = 0; at.Udc < U && step < kMostPasses; ++step) {
        short_ = N;
        const Real reach = at.Udc > 0 ? at.Udc + Vd : Vd;
        const Real jump = WindingCount(WholeAtLeast(N * ((U + Vd) / reach)));
        const Real next = jump > N ? jump : N + 1;
        const RectifierState more = rectifierAt(k, open, next);
        if (!(more.Udc > at.Udc)) break;  // more turns give no more: the turns so far
        N = next;
        at = more;
      }
    }
    // A count tried on the way down: it falls short, or its turns are the least so far.
    const auto probe = [&](Real count) {
      const RectifierState tried = rectifierAt(k, open, count);
      if (tried.Udc < U) {
        short_ = count;
      } else {
        N = count;
        at = tried;
      }
      return tried;
    };
    // The least of the turns above `short_` that still give it: where one turn fewer clearly
    // falls short (by the last step of one turn), these; else steps down by proportion to a
    // count that falls short, and a bisection between.
    const bool clear = turnStep[k] > 0 && at.Udc - U < 0.9 * turnStep[k];
    if (!clear && N > 1 && N - 1 > short_) {
      const Real Udc = at.Udc;
      turnStep[k] = Udc - probe(N - 1).Udc;
      for (int step = 0; short_ == 0 && N > 1 && step < kMostPasses; ++step) {
        const Real down = WholeAtLeast(N * ((U + Vd) / (at.Udc + Vd))) - 1;
        probe(down < N - 1 ? (down < 1 ? Real{1} : down) : N - 1);
      }
    }
    while (N - short_ > 1 && short_ > 0) {
      const Real middle = WholeAtLeast((short_ + N) / 2 - 0.5);
      if (!(middle > short_ && middle < N)) break;
      probe(middle);
    }
    rectified[k] = at;
    return N;
  };
  // A rectified secondary's rms current at its state.
  const auto rectifiedCurrent = [&](std::size_t k) {
    const bool tapped = w.secondaries[k].asked.load == WindingLoad::kCentreTap;
    return tapped ? rectified[k].I_rms * kHalfShare : rectified[k].I_rms;
  };

  // The windings run at the ambient plus their overheat, which their loss sets: from the
  // model's overheat, each pass takes the resistances at the last pass's t_built. Within each,
  // a secondary's turns are the least whole number whose voltage at full load is still its own,
  // the primary's current following the secondaries' turns.
  Real T = options.ambient + q.t;
  if (T > kHottestWinding) T = kHottestWinding;
  double lastT = 0, lastMiss = 0;  // the pass before: its temperature and hot - T
  LoadState load;
  std::vector<Real> builtN(n, Real{0});
  std::vector<Real> more(n), moreVoltage(n);
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const Real rho = Resistivity(options.conductor, T);
    w.R1 = Resistance(rho, w.N1, w.l1, a1);
    for (std::size_t k = 0; k < n; ++k) perTurn[k] = Resistance(rho, 1, w.secondaries[k].l, a[k]);
    load = FullLoad(U1, referred(), w.R1, q.pc, w.I_mu);
    loadVoltages(load, loadVoltage);
    bool rectifierMoved = false;
    for (int turns = 0; turns < kMostPasses; ++turns) {
      bool changed = false;
      for (std::size_t k = 0; k < n; ++k) {
        Secondary& s = w.secondaries[k];
        if (s.asked.Rectified()) {
          // A rectifier is solved once a pass: its current settles with the primary's drop it
          // causes over the passes, as the temperature does.
          more[k] = s.N;
          if (turns > 0) continue;
          more[k] = rectifiedTurns(k);
          const Real I = rectifiedCurrent(k);
          const bool moved = Abs(I - s.I) > 1e-9 * s.I;
          rectifierMoved = rectifierMoved || moved;
          changed = changed || !(more[k] == s.N) || moved;
          s.I = I;
          continue;
        }
        const Real perSecondaryTurn = load.Emag / w.N1 - s.I * perTurn[k];
        if (!(perSecondaryTurn > 0)) RaiseStop(kStopInvalidOperation);
        more[k] = WindingCount(WholeAtLeast(turnsVoltage(k) / perSecondaryTurn));
        changed = changed || !(more[k] == s.N);
      }
      if (!changed) break;
      std::vector<Real> was(n);
      for (std::size_t k = 0; k < n; ++k) {
        was[k] = w.secondaries[k].N;
        w.secondaries[k].N = more[k];
      }
      const LoadState next = FullLoad(U1, referred(), w.R1, q.pc, w.I_mu);
      loadVoltages(next, moreVoltage);
      // Where more turns give less voltage (the primary's drop grows faster than the turns), a
      // secondary cannot be reached: the turns so far give the most.
      bool worse = false;
      for (std::size_t k = 0; k < n; ++k) {
        if (w.secondaries[k].asked.Rectified()) continue;
        worse = worse || (more[k] > was[k] && !(moreVoltage[k] > loadVoltage[k]));
      }
      if (worse) {
        for (std::size_t k = 0; k < n; ++k) w.secondaries[k].N = was[k];
        break;
      }
      load = next;
      loadVoltage = moreVoltage;
    }
    w.I1 = Magnitude(load.I1);
    w.I1_in_phase = load.I1.re;
    w.pk_built = w.I1 * w.I1 * w.R1;
    bool rebuild = false;
    for (std::size_t k = 0; k < n; ++k) {
      Secondary& s = w.secondaries[k];
      s.R = s.N * perTurn[k];
      w.pk_built = w.pk_built + s.I * s.I * s.R;
      rebuild = rebuild || !(s.N == builtN[k]);
    }
    if (rebuild) {  // the build follows the turns alone
      std::vector<WindingToBuild> wound{{w.N1, w.wire1}};
      for (std::size_t k = 0; k < n; ++k) {
        builtN[k] = w.secondaries[k].N;
        wound.push_back({w.secondaries[k].N, w.secondaries[k].wire});
      }
      w.wound = shell ? ShellWindingBuild(v.z() * q.am * 1000, q.cok * 1000, wound, options.build)
                      : ToroidWindingBuild(q.cok * 1000, wound, options.build);
      w.surface_built = SurfaceBuilt(problem, v, q, w.wound);
    }
    w.t_built = options.thermal == ThermalLaw::kSurface
                    ? SurfaceOverheat(q.pc + w.pk_built, w.surface_built)
                    : ModelOverheat(problem, q, w.pk_built);
    Real hot = options.ambient + w.t_built;
    if (hot > kHottestWinding) hot = kHottestWinding;
    const double miss = (hot - T).value;
    if (std::fabs(miss) <= 1e-12 * (1 + std::fabs(hot.value)) && !rectifierMoved) break;
    // The secant through this pass and the last finds the temperature in a few passes; where it
    // leaves the windings' range (a step of turns between them), the plain step to `hot`.
    double next = hot.value;
    if (pass > 0 && miss != lastMiss) {
      const double secant = T.value - miss * (T.value - lastT) / (miss - lastMiss);
      if (secant >= options.ambient.value && secant <= kHottestWinding) next = secant;
    }
    lastT = T.value;
    lastMiss = miss;
    T = next;
  }

  // Off load the primary carries I0 alone: its drop, I_fe in phase with U1 and I_mu behind it.
  const Phasor E0{U1 - w.R1 * w.I_fe, w.R1 * w.I_mu};
  const Real E0mag = Magnitude(E0);
  w.gk_built = CopperMass(p, w.N1, w.l1, a1);
  Real wire = w.N1 * a1;
  Real output = 0;
  w.U2_met = true;
  for (std::size_t k = 0; k < n; ++k) {
    Secondary& s = w.secondaries[k];
    const Real halves = s.asked.centreTapped ? 2 : 1;
    w.gk_built = w.gk_built + CopperMass(p, s.N, s.l, a[k]);
    wire = wire + s.N * a[k];
    s.J = s.I / a[k];
    if (s.asked.Rectified()) {
      // Its V*A as the EMF of its turns times their rms current; its output what the rectifier
      // takes, the load and the diodes.
      const RectifierState& r = rectified[k];
      const bool tapped = s.asked.load == WindingLoad::kCentreTap;
      const RectifierCircuit c = RectifierOf(s.asked, p.F, 1, options);
      const Real pathTurns = tapped ? s.N / 2 : s.N;
      s.U_load = r.Udc;
      s.VA = (load.Emag * s.N / w.N1) * s.I;
      output = output + (r.Udc + c.Vd) * c.Idc;
      s.U_open = Sqrt(Real{2}) * (E0mag * pathTurns / w.N1) - c.Vd;
      s.form_factor = r.I_rms / c.Idc;
      s.I_peak = r.I_peak;
      s.ripple = r.ripple;
      s.conduction_angle = r.conduction_angle;
      s.capacitor = c.C * 1e6;
      s.U_rms = load.Emag * pathTurns / w.N1;
    } else {
      s.U_load = s.asked.centreTapped ? loadVoltage[k] / halves : loadVoltage[k];
      s.VA = loadVoltage[k] * s.I;
      output = output + s.VA;
      s.U_open = E0mag * s.N / w.N1;
      if (s.asked.centreTapped) s.U_open = s.U_open / halves;
    }
    s.U_open_rise = s.U_open / s.asked.U - 1;
    s.regulation = (s.U_open - s.U_load) / s.U_load;
    s.U_met = !(Abs(s.U_load - s.asked.U) > kSecondaryTolerance * s.asked.U);
    w.U2_met = w.U2_met && s.U_met;
    if (k == 0 || s.regulation > w.regulation_worst) w.regulation_worst = s.regulation;
  }
  w.fill_built = wire * 1e-6 / space.window;
  w.J1 = w.I1 / a1;
  w.kpd_built = OutputEfficiency(output, q.pc, w.pk_built);
  w.I0_share = w.I0 / w.I1;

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
  w.fits = w.wound.fits;
  return w;
}

}  // namespace trafo
