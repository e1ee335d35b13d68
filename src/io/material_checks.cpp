#include "io/material_checks.h"

#include <cmath>

#include "text/number_text.h"

namespace trafo {
namespace {

constexpr double kMostInduction = 2.5;  // T, above iron-cobalt, the highest saturation, 2.45 T
constexpr double kMostDensity = 23;     // g/cm3, above osmium's 22.59 g/cm3

std::optional<MaterialFault> Positive(std::string_view column, double value) {
  if (std::isfinite(value) && value > 0) return std::nullopt;
  return MaterialFault{column, std::string(column) + " " + Shortest(value) + " is not positive"};
}

std::optional<MaterialFault> AtMost(std::string_view column, double value, double most,
                                    std::string_view why) {
  if (const auto fault = Positive(column, value)) return fault;
  if (value <= most) return std::nullopt;
  return MaterialFault{column, std::string(column) + " " + Shortest(value) + " is above " +
                                   Shortest(most) + ": " + std::string(why)};
}

}  // namespace

std::optional<MaterialFault> MaterialFaultOf(const CoreMaterial& m) {
  constexpr std::string_view kInduction = "no material saturates above iron-cobalt, about 2.45 T";
  const std::optional<MaterialFault> checks[] = {
      Positive("P1", m.P1),
      AtMost("B1", m.B1, kMostInduction, kInduction),
      Positive("F1", m.F1),
      Positive("AF", m.AF),
      Positive("Fn", m.Fn),
      Positive("Fv", m.Fv),
      Positive("GMH", m.GMH),
      Positive("GMK", m.GMK),
      AtMost("gc_density", m.gc_density, kMostDensity,
             "no solid is denser than osmium, 22.59 g/cm3"),
      AtMost("Kc", m.Kc, 1, "a stacking factor is the share of the stack that is iron"),
      AtMost("b_max", m.b_max, kMostInduction, kInduction),
  };
  for (const std::optional<MaterialFault>& fault : checks) {
    if (fault) return fault;
  }
  if (!(m.Fn < m.Fv)) {
    return MaterialFault{"Fv", "Fv " + Shortest(m.Fv) + " is not above Fn " + Shortest(m.Fn) +
                                   ": the frequency exponent runs from GMH at Fn up to GMK at Fv"};
  }
  return std::nullopt;
}

}  // namespace trafo
