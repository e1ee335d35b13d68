// The design problem of one run and everything computed about it.
//
// One RunState holds every record of the run: the parameters and search box that the dialogue or
// the data file fill, the two selectors, the frequency loss coefficient GM, the quantities that the
// last model evaluation computed, the best-point record of the objective and the multi-start
// results. A value-initialised RunState is the state at program start: every number 0, a toroidal
// transformer designed for minimum volume. BeginRun then sets the two initial bests.
#pragma once

#include <array>

#include "support/real.h"

namespace trafo {

enum class TransformerType : int { kToroidal = 0, kShell = 1 };
enum class Criterion : int { kVolume = 0, kMass = 1 };

// The 18 physical parameters, in the binding order of entry, of the data file and of ParameterAt.
struct ParameterSet {
  Real Ko;          // fill factor of the core window by winding material
  Real Kc;          // fill factor of the core by magnetic material
  Real Kf;          // form factor of the phase voltage
  Real R;           // ratio of the current densities of secondary and primary winding
  Real Pg;          // overall power per phase, V*A
  Real B1;          // base induction of the specific losses, T
  Real AF;          // exponent on the induction in the core-loss law
  Real Fn;          // lower frequency of the frequency loss coefficient, Hz
  Real Fv;          // upper frequency of the frequency loss coefficient, Hz
  Real GMH;         // frequency loss coefficient at Fn
  Real GMK;         // frequency loss coefficient at Fv
  Real gc_density;  // density of the core material, g/cm3
  Real F1;          // base frequency of the specific losses, Hz
  Real P1;          // specific core losses at F1 and B1, W/kg
  Real alpha;       // heat-transfer coefficient of the surface, W/(cm2*degC)
  Real gk_density;  // density of the winding material, g/cm3
  Real t_max;       // allowed overheat, degC
  Real F;           // working frequency, Hz
};

inline constexpr int kParameterCount = 18;

// Parameter k (0 = Ko ... 17 = F) for the loops of the dialogue and the data file.
Real& ParameterAt(ParameterSet& p, int k);
Real ParameterAt(const ParameterSet& p, int k);

inline constexpr int kDesignVariables = 5;

// The five design variables b (T), j (A/mm2), x, y, z; element 0 is b, element 4 is z.
struct DesignVector {
  std::array<Real, kDesignVariables> e{};

  Real& operator[](int k) { return e[k]; }
  Real operator[](int k) const { return e[k]; }
  Real b() const { return e[0]; }
  Real j() const { return e[1]; }
  Real x() const { return e[2]; }
  Real y() const { return e[3]; }
  Real z() const { return e[4]; }

  friend bool operator==(const DesignVector&, const DesignVector&) = default;
};

// Element k of Lo and Hi bounds element k of every point the searches visit. Nothing enforces
// Lo[k] <= Hi[k].
struct SearchBox {
  DesignVector Lo;
  DesignVector Hi;
};

// What a model computes for one design vector (sizes in m, losses in W, weights in kg).
struct DesignQuantities {
  Real am;   // linear size a of the core
  Real bm;   // linear size b of the core
  Real cok;  // width of the core window (inner diameter of the ring for the toroid)
  Real kpd;  // efficiency as a fraction; the report turns it into per cent
  Real s;    // cross-section of the core, m2
  Real pc;   // power loss in the core
  Real pk;   // power loss in the windings
  Real lw;   // mean turn length (toroid: length of the mean circle of the ring)
  Real gk;   // weight of the windings
  Real gc;   // weight of the core
  Real obj;  // criterion: specific mass Ves (kg/(V*A)) or specific volume Vmin
  Real t;    // overheat, degC
  Real Vc;   // volume of the core, m3 (shell-type model only)
  Real c1;   // first share of the window width (shell-type model only)
  Real c2;   // second share of the window width (shell-type model only)

  friend bool operator==(const DesignQuantities&, const DesignQuantities&) = default;
};

// The least penalised objective value of the whole run and the point where it was first reached.
struct BestRecord {
  Real bestPen;
  DesignVector bestX;
};

struct RunState {
  ParameterSet params;
  SearchBox box;
  TransformerType type = TransformerType::kToroidal;
  Criterion criterion = Criterion::kVolume;
  Real GM;              // frequency loss coefficient at the working frequency
  DesignQuantities q;   // overwritten by every model evaluation
  BestRecord best;      // kept by the objective
  DesignVector Xstart;  // start, then end point of one search; Xbest after the multi-start
  DesignVector Xbest;   // best final point of the nine searches
  Real bestObj;         // its criterion value
};

// The first step of a run: the initial bests, before any search can improve on them.
inline void BeginRun(RunState& run) {
  run.bestObj = 1e5;
  run.best.bestPen = 1e10;
}

}  // namespace trafo
