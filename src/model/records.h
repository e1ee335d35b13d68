// The records of a design problem and of what a model computes about one design.
//
// A value-initialised record holds zeros: a Problem so made designs a toroidal transformer for
// minimum volume, as the dialogue does when no answer selects otherwise.
#pragma once

#include <array>
#include <string_view>

#include "support/real.h"

namespace trafo {

enum class TransformerType : int { kToroidal = 0, kShell = 1 };
enum class Criterion : int { kVolume = 0, kMass = 1 };

// The 18 physical parameters; model/parameters.h lists them in the order of entry and of the data
// file.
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

// The resistivity of the winding copper, ohm*mm2/m: the one value that both models' copper losses
// and the windings' resistances take.
inline constexpr double kCopperResistivity = 0.021;

// The conductor of the windings as built.
enum class Conductor : int { kCopper = 0, kAluminium = 1 };

inline constexpr int kDesignVariables = 5;

// The names of the design variables, in the order of DesignVector.
inline constexpr std::string_view kDesignVariableNames[kDesignVariables] = {"b", "j", "x", "y",
                                                                            "z"};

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
  // What the windings are worked out from (sizes in m, areas in m2, volumes in m3).
  Real S1;  // section of the primary's share of the window (shell-type model only)
  Real V1;  // volume of the primary's share of the window (shell-type model only)
  Real V2;  // volume of the secondary's share of the window (shell-type model only)
  Real Sk;  // cooling surface of the windings (shell-type model only)
  Real Sc;  // cooling surface of the core (shell-type model only)
  Real A1;  // copper section of the first winding, all its turns (toroidal model only)
  Real A2;  // copper section of the second winding, all its turns (toroidal model only)
  Real l1;  // mean turn length of the first winding (toroidal model only)
  Real l2;  // mean turn length of the second winding (toroidal model only)
  Real St;  // cooling surface of the wound ring (toroidal model only)

  friend bool operator==(const DesignQuantities&, const DesignQuantities&) = default;
};

// One design problem: read-only input of a design.
struct Problem {
  TransformerType type = TransformerType::kToroidal;
  Criterion criterion = Criterion::kVolume;
  ParameterSet params;
  SearchBox box;
};

}  // namespace trafo
