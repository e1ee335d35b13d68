// The names by which the command line and the tables address the values of a problem: the 18
// parameters, then the lower and upper bounds of the five design variables.
#pragma once

#include <optional>
#include <string_view>

#include "model/records.h"

namespace trafo::batch {

inline constexpr int kBoundCount = 2 * kDesignVariables;
inline constexpr int kInputCount = kParameterCount + kBoundCount;

// One value of a problem, with the unit in which the data file holds it ("" for a pure number).
struct InputName {
  std::string_view name;
  std::string_view unit;
};

// Ko ... F in the order of the parameter set, then b_lo b_hi j_lo j_hi x_lo x_hi y_lo y_hi z_lo
// z_hi.
inline constexpr InputName kInputNames[kInputCount] = {
    {"Ko", ""},
    {"Kc", ""},
    {"Kf", ""},
    {"R", ""},
    {"Pg", "V·A"},
    {"B1", "T"},
    {"AF", ""},
    {"Fn", "Hz"},
    {"Fv", "Hz"},
    {"GMH", ""},
    {"GMK", ""},
    {"gc_density", "g/cm³"},
    {"F1", "Hz"},
    {"P1", "W/kg"},
    {"alpha", "W/(cm²·°C)"},
    {"gk_density", "g/cm³"},
    {"t_max", "°C"},
    {"F", "Hz"},
    {"b_lo", "T"},
    {"b_hi", "T"},
    {"j_lo", "A/mm²"},
    {"j_hi", "A/mm²"},
    {"x_lo", ""},
    {"x_hi", ""},
    {"y_lo", ""},
    {"y_hi", ""},
    {"z_lo", ""},
    {"z_hi", ""},
};

// The index of a name in kInputNames; nothing for a name that is not there (names are case
// sensitive, as Fn and F differ only so).
std::optional<int> FindInput(std::string_view name);

// The value of input `index` of a problem.
Real& InputAt(Problem& problem, int index);
Real InputAt(const Problem& problem, int index);

}  // namespace trafo::batch
