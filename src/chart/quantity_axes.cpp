#include "chart/quantity_axes.h"

#include <cmath>

#include "chart/svg_toolkit.h"

namespace trafo::chart {
namespace {

struct AxisRow {
  const char* name;
  const char* label;
  const char* unit;
  double factor;
};

constexpr AxisRow kAxes[] = {
    {"b", "Induction b", "T", 1},
    {"j", "Current density j", "A/mm²", 1},
    {"x", "Core proportion x", "", 1},
    {"y", "Core proportion y", "", 1},
    {"z", "Core proportion z", "", 1},
    {"t", "Overheat t", "°C", 1},
    {"am", "Core size am", "m", 1},
    {"bm", "Core size bm", "m", 1},
    {"cok", "Window width cok", "m", 1},
    {"kpd", "Efficiency kpd", "%", 100},
    {"s", "Core section s", "m²", 1},
    {"pc", "Core loss pc", "W", 1},
    {"pk", "Winding loss pk", "W", 1},
    {"lw", "Mean turn length lw", "m", 1},
    {"gk", "Winding weight gk", "kg", 1},
    {"gc", "Core weight gc", "kg", 1},
    {"evaluations", "Evaluations", "", 1},
    {"U1", "Primary voltage U1", "V", 1},
    {"U2", "Secondary voltage U2", "V", 1},
    {"e", "Volts per turn e", "V", 1},
    {"N1", "Primary turns N1", "", 1},
    {"N2", "Secondary turns N2", "", 1},
    {"I1", "Primary current I1", "A", 1},
    {"I2", "Secondary current I2", "A", 1},
    {"d1_bare", "Primary bare wire d1_bare", "mm", 1},
    {"d2_bare", "Secondary bare wire d2_bare", "mm", 1},
    {"J1", "Primary current density J1", "A/mm²", 1},
    {"J2", "Secondary current density J2", "A/mm²", 1},
    {"R1", "Primary resistance R1", "Ω", 1},
    {"R2", "Secondary resistance R2", "Ω", 1},
    {"regulation", "Regulation", "%", 100},
    {"pk_built", "Winding loss as built", "W", 1},
    {"gk_built", "Winding weight as built", "kg", 1},
    {"t_built", "Overheat as built", "°C", 1},
    {"kpd_built", "Efficiency as built", "%", 100},
    {"fill_built", "Window fill as built", "%", 100},
    {"d1_overall", "Primary overall wire d1_overall", "mm", 1},
    {"d2_overall", "Secondary overall wire d2_overall", "mm", 1},
    {"turns_per_layer1", "Primary turns per layer", "", 1},
    {"turns_per_layer2", "Secondary turns per layer", "", 1},
    {"layers1", "Primary layers", "", 1},
    {"layers2", "Secondary layers", "", 1},
    {"build", "Winding build", "mm", 1},
    {"window_build", "Window build", "mm", 1},
    {"hole_left", "Hole left", "mm", 1},
    {"surface_built", "Surface as built", "cm²", 1},
};

// A scale for per cent within 0...100, its ticks in plain numbers: no power of ten for a
// percentage.
Scale PercentScale(double min, double max) {
  Scale s = NiceScale(min, max);
  s.lo = std::fmax(s.lo, 0.0);
  s.hi = std::fmin(s.hi, 100.0);
  if (!(s.hi > s.lo)) s = NiceScale(0, 100);
  s.exponent = 0;
  return s;
}

}  // namespace

QuantityAxis QuantityAxisOf(std::string_view name, Criterion criterion) {
  QuantityAxis axis;
  axis.name = std::string(name);
  axis.symbol = axis.name;
  axis.label = axis.name;
  axis.markClass = axis.name;
  if (name == "obj") {
    // The volume in thousandths of a dm³ on every chart: Vmin is of that order for designs from
    // a few V·A up, and one spelling lets charts be compared.
    const bool mass = criterion == Criterion::kMass;
    axis.symbol = mass ? "Ves" : "Vmin";
    axis.label = mass ? "Specific mass Ves" : "Specific volume Vmin";
    axis.unit = mass ? "kg/(V·A)" : "dm³/(V·A)";
    if (!mass) axis.exponent = -3;
    axis.markClass = "criterion";
    return axis;
  }
  for (const AxisRow& row : kAxes) {
    if (name == row.name) {
      axis.label = row.label;
      axis.unit = row.unit;
      axis.factor = row.factor;
    }
  }
  if (name == "kpd" || name == "kpd_built") {
    axis.efficiency = true;
    axis.symbol = name == "kpd" ? "efficiency" : "efficiency as built";
    axis.markClass = name == "kpd" ? "efficiency" : axis.name;
  }
  return axis;
}

bool OnAxis(const QuantityAxis& axis, double value) {
  return std::isfinite(value) && (!axis.log || value > 0);
}

Scale AxisScale(const QuantityAxis& axis, const ValueRange& range, int ticks, bool across) {
  Scale s;
  if (axis.log) {
    s = range.any ? LogScale(range.min, range.max) : LogScale(1, 10);
    if (across) s.decadesOf125 = 3;
  } else if (axis.efficiency) {
    s = range.any ? PercentScale(range.min, range.max) : PercentScale(0, 100);
  } else {
    s = range.any ? NiceScale(range.min, range.max, ticks) : NiceScale(0, 1, ticks);
  }
  if (axis.exponent) s.exponent = *axis.exponent;
  return s;
}

std::string AxisTitle(const QuantityAxis& axis, const Scale& scale) {
  return AxisLabel(axis.label, scale.exponent, axis.unit);
}

}  // namespace trafo::chart
