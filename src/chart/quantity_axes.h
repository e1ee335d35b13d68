// How a chart shows a quantity of a design: its words on the axis and in the legend, its unit and
// the factor from the value of its field (kpd, a fraction, in per cent).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/nice_scale.h"
#include "model/records.h"

namespace trafo::chart {

struct QuantityAxis {
  std::string name;             // the field: "obj", "kpd", "t_built"
  std::string symbol;           // in the legend and the notes: "Ves", "efficiency", "t_built"
  std::string label;            // on the axis: "Specific mass Ves"
  std::string unit;             // "" for a pure number
  double factor = 1;            // the axis shows the field's value times this
  bool efficiency = false;      // an efficiency: within 0...100 %, below 0 on the bottom edge
  std::optional<int> exponent;  // a fixed power of ten of the tick labels; none: the range's
  bool log = false;             // a logarithmic axis
  std::string markClass;        // the class of its marks in the document
};

// The axis of field `name` (a field of a design's CSV row) on a panel of `criterion`; a name the
// table lacks is shown as it is, without a unit.
QuantityAxis QuantityAxisOf(std::string_view name, Criterion criterion);

// The quantities of one panel: its designs are those of `criterion`.
struct ChartPanel {
  Criterion criterion = Criterion::kMass;
  QuantityAxis left;
  std::optional<QuantityAxis> right;
};

// Whether `value` has a place on the axis: a number, and above 0 on a logarithmic axis.
bool OnAxis(const QuantityAxis& axis, double value);

// The scale of an axis over the values of `range` (those OnAxis): logarithmic, an efficiency's
// within 0...100 % in plain numbers, or linear; with the axis's fixed power of ten, if any.
// `across`: the axis runs across the page, with room for more labels.
Scale AxisScale(const QuantityAxis& axis, const ValueRange& range, int ticks = 6,
                bool across = false);

// The axis's label with the power of ten and the unit of its scale: "Overheat t, °C".
std::string AxisTitle(const QuantityAxis& axis, const Scale& scale);

}  // namespace trafo::chart
