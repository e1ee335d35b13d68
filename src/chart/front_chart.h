// The chart of trade-off fronts: the criterion (or the quantities chosen) against the other
// quantity, one line per data file and type, and the legacy design of each as a single mark beside
// its front.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chart/quantity_axes.h"
#include "model/records.h"

namespace trafo::chart {

struct FrontMark {
  double x = 0;  // the front's quantity, as the axis shows it
  double y = 0;  // the left axis's quantity (by default the criterion); NaN: none
  double right = std::numeric_limits<double>::quiet_NaN();  // the right axis's, where there is one
  bool overheated = false;  // t_built, as wound, exceeds t_max: a hollow red mark
  std::string name;         // the point's own name (a catalogue core's), in its tooltip
  bool labelled = false;    // the name written beside the point
};

// The front of one data file, type and criterion.
struct FrontLine {
  std::string label;  // e.g. "shell" or "data.txt shell"
  int colour = 0;     // the same for the same file and type on every panel
  Criterion criterion = Criterion::kMass;
  std::vector<FrontMark> points;    // the front's designs
  std::optional<FrontMark> legacy;  // the legacy design of the same problem
  bool joined = true;  // a line through the points; false: each point stands alone (cores)
};

struct FrontChart {
  std::string title;
  QuantityAxis x;
  std::vector<ChartPanel> panels;  // one per criterion, in this order
  std::vector<FrontLine> lines;
  bool required = false;  // the fronts meet requirements, which the legacy design does not take
  std::string overheatLabel = "t_built exceeds t_max";
  std::string lineSuffix = " front";  // after a line's label in the legend
};

// The chart as an SVG document: one panel per criterion, each front a line with circles (and a
// dashed one with squares for a right axis), each legacy design a hollow diamond in its front's
// colour. A point without a place on the left axis (no value, or none above 0 on a logarithmic
// one) is left off and counted in a note under the panel, as one at or below 0 on a logarithmic
// axis across. A named point's tooltip names it, a labelled one has its name beside it.
std::string SvgFrontChart(const FrontChart& chart);

}  // namespace trafo::chart
