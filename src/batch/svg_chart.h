// The chart of a sweep: the criterion's value and the efficiency against the swept value.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

namespace trafo::batch {

struct ChartPoint {
  double x = 0;
  bool finished = false;  // false: the design stopped, a gap in its lines
  double criterion = 0;   // Ves in kg/(V*A) or Vmin in dm3/(V*A)
  double efficiency = 0;  // per cent
};

// The designs of one data file, type and criterion, in the order of the sweep.
struct ChartSeries {
  std::string label;  // e.g. "shell" or "data.txt shell"
  int colour = 0;     // the same for the same file and type on every panel
  Criterion criterion = Criterion::kMass;
  std::vector<ChartPoint> points;
};

struct Chart {
  std::string title;
  std::string xName;
  std::string xUnit;                // "" for a pure number
  std::vector<Criterion> criteria;  // one panel each, in this order
  std::vector<ChartSeries> series;
};

// The chart as an SVG document: one panel per criterion, the criterion on the left axis and the
// efficiency on the right, a solid line with circles for the criterion and a dashed line with
// squares for the efficiency. Every finished design has exactly one circle.
std::string SvgChart(const Chart& chart);

}  // namespace trafo::batch
