// The inputs of a design problem as one table: the 18 parameters, then the lower and upper bounds
// of the five design variables. The data file, the dialogue and trafo-batch's names all follow
// this order.
#pragma once

#include <string_view>

#include "model/records.h"

namespace trafo {

inline constexpr int kParameterCount = 18;
inline constexpr int kBoundCount = 2 * kDesignVariables;

// One parameter: where it lives, its name on the command line and in the tables, the unit in
// which the data file holds it ("" for a pure number), and its line of the data file (from 1).
struct ParameterInfo {
  Real ParameterSet::*member;
  std::string_view name;
  std::string_view unit;
  int dataLine;
};

inline constexpr ParameterInfo kParameters[kParameterCount] = {
    {&ParameterSet::Ko, "Ko", "", 1},
    {&ParameterSet::Kc, "Kc", "", 2},
    {&ParameterSet::Kf, "Kf", "", 3},
    {&ParameterSet::R, "R", "", 4},
    {&ParameterSet::Pg, "Pg", "V·A", 5},
    {&ParameterSet::B1, "B1", "T", 6},
    {&ParameterSet::AF, "AF", "", 7},
    {&ParameterSet::Fn, "Fn", "Hz", 8},
    {&ParameterSet::Fv, "Fv", "Hz", 9},
    {&ParameterSet::GMH, "GMH", "", 10},
    {&ParameterSet::GMK, "GMK", "", 11},
    {&ParameterSet::gc_density, "gc_density", "g/cm³", 12},
    {&ParameterSet::F1, "F1", "Hz", 13},
    {&ParameterSet::P1, "P1", "W/kg", 14},
    {&ParameterSet::alpha, "alpha", "W/(cm²·°C)", 15},
    {&ParameterSet::gk_density, "gk_density", "g/cm³", 16},
    {&ParameterSet::t_max, "t_max", "°C", 17},
    {&ParameterSet::F, "F", "Hz", 18},
};

// One bound of the search box: design variable `variable` (0 = b ... 4 = z), its lower or upper
// side, named as on the command line; both bounds of a variable share one line of the data file.
struct BoundInfo {
  int variable;
  bool upper;
  std::string_view name;
  std::string_view unit;
  int dataLine;
};

inline constexpr BoundInfo kBounds[kBoundCount] = {
    {0, false, "b_lo", "T", 19},    {0, true, "b_hi", "T", 19}, {1, false, "j_lo", "A/mm²", 20},
    {1, true, "j_hi", "A/mm²", 20}, {2, false, "x_lo", "", 21}, {2, true, "x_hi", "", 21},
    {3, false, "y_lo", "", 22},     {3, true, "y_hi", "", 22},  {4, false, "z_lo", "", 23},
    {4, true, "z_hi", "", 23},
};

// The data file is read and written line after line in the order of the tables.
consteval bool InDataFileOrder() {
  for (int k = 0; k < kParameterCount; ++k) {
    if (kParameters[k].dataLine != k + 1) return false;
  }
  for (int k = 0; k < kBoundCount; ++k) {
    const BoundInfo& bound = kBounds[k];
    if (bound.variable != k / 2 || bound.upper != (k % 2 == 1)) return false;
    if (bound.dataLine != kParameterCount + 1 + bound.variable) return false;
  }
  return true;
}
static_assert(InDataFileOrder());

// The bound `which` of the box: b_lo is 0, b_hi 1, ... z_hi 9.
inline Real& BoundAt(SearchBox& box, int which) {
  const BoundInfo& bound = kBounds[which];
  return (bound.upper ? box.Hi : box.Lo)[bound.variable];
}
inline Real BoundAt(const SearchBox& box, int which) {
  const BoundInfo& bound = kBounds[which];
  return (bound.upper ? box.Hi : box.Lo)[bound.variable];
}

// Parameter k of the table (0 = Ko ... 17 = F).
inline Real& ParameterAt(ParameterSet& p, int k) {
  return p.*kParameters[k].member;
}
inline Real ParameterAt(const ParameterSet& p, int k) {
  return p.*kParameters[k].member;
}

}  // namespace trafo
