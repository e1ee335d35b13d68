// The chart of a sweep: two quantities of the designs against the swept value, by default the
// criterion's value and the efficiency.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/quantity_axes.h"
#include "model/records.h"

namespace trafo::chart {

struct ChartPoint {
  double x = 0;
  bool finished = false;    // false: the design stopped, a gap in its lines
  double left = 0;          // the left axis's quantity as it shows it (NaN: none), e.g. Ves
  double right = 0;         // the right axis's, e.g. the efficiency in per cent
  bool overheated = false;  // t (or t_built, as wound) exceeds t_max: a hollow red mark
  int stop = 0;             // the stop code of a design that stopped
};

// The designs of one data file, type and criterion, in the order of the sweep.
struct ChartSeries {
  std::string label;  // e.g. "shell" or "data.txt shell"
  int colour = 0;     // the same for the same file and type on every panel
  Criterion criterion = Criterion::kMass;
  std::vector<ChartPoint> points;  // every design, or after merging the ones that show the shape
  long long designs = 0;           // designs added
};

struct Chart {
  std::string title;
  std::string xName;
  std::string xUnit;               // "" for a pure number
  std::vector<ChartPanel> panels;  // one per criterion, in this order
  std::vector<ChartSeries> series;
  double xLo = 0, xHi = 0;                      // the swept values lie in here
  bool xLog = false;  // a logarithmic axis across: designs at swept values <= 0 are left off
  std::string overheatLabel = "exceeds t_max";  // the legend's words for the red outline
};

// A chart cannot show more points than it has pixels across. A line keeps every design until it
// holds kChartPointLimit; from then on, in each of kChartColumns columns across the swept range,
// only the designs with the least and the greatest value of each quantity, and one stopped
// design, so that memory stays flat and the line keeps its shape and its gaps.
inline constexpr std::size_t kChartPointLimit = 8192;
inline constexpr int kChartColumns = 1024;

// Adds a design to its line, merging the line's points when it grows past the limit.
void AddChartPoint(ChartSeries& series, const ChartPoint& point, double xLo, double xHi);

// The chart as an SVG document: one panel per criterion, the left quantity on the left axis and
// the right one (if any) on the right, a solid line with circles for the left and a dashed line
// with squares for the right. Every finished design kept with a left value on its axis has exactly
// one circle, hollow and red-outlined (with its square) when it exceeds t_max; an efficiency
// stays within 0...100 %, a negative one a triangle on the bottom edge. Notes under each panel say
// where a line has no design and why, where a value is missing or not on a logarithmic axis, and
// where the efficiency is negative; a note under the title says when designs were merged, and
// how many designs a logarithmic axis across leaves off.
std::string SvgChart(const Chart& chart);

}  // namespace trafo::chart
