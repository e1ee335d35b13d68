// What every chart of trafo-batch draws alike: the page's layout, text, colours, the document with
// its title, the legend, and a panel's frame (grid, ticks, box and axis labels).
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "chart/nice_scale.h"

namespace trafo::chart {

// The page: 900 px wide, each panel's plot area between kLeft and kRight; the tick labels and the
// rotated axis labels lie in the margins.
inline constexpr double kWidth = 900;
inline constexpr double kLeft = 110;
inline constexpr double kRight = 790;
inline constexpr double kLegendRow = 22;
inline constexpr double kCharWidth = 7;  // an estimate for laying out the legend in 12 px text
inline constexpr const char* kOverheated = "#d62728";  // the outline of a design over t_max

// A coordinate with two decimals.
std::string SvgNumber(double v);

// The k-th line colour: colours that stay apart in print and for the common colour blindnesses.
std::string ChartColour(int k);

// A <text> element; `extra` holds further attributes, each with its leading blank.
void Text(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
          const std::string& extra = "");

// "name, 10³ unit", "name, unit" or "name".
std::string AxisLabel(const std::string& name, int exponent, const std::string& unit);

// The whole document of `height` px: white page, the title and, under it, a smaller subtitle
// (none when empty), then `body`.
std::string SvgDocument(const std::string& title, const std::string& subtitle,
                        const std::string& body, double height);

// One entry of a legend: its sample mark and its label.
struct LegendEntry {
  enum class Mark { kLine, kDashedLine, kDiamond, kOverheated, kPoint };
  Mark mark = Mark::kLine;
  std::string colour;  // of a line or diamond
  std::string label;
};

// The legend from `top`, wrapped to the plot's width; returns the rows used. A null `svg` only
// counts the rows.
int Legend(std::string* svg, double top, const std::vector<LegendEntry>& entries);

// The points of a hollow diamond of radius 5 around (x, y), with its fill and outline.
std::string Diamond(double x, double y, const std::string& colour);

// The plot area of a panel and its scales: x across, one quantity on the left axis and, where
// `right` is set, another on the right one.
struct PlotFrame {
  double top = 0;
  double height = 300;
  Scale x, left, right;
  bool hasRight = false;

  double Bottom() const { return top + height; }
  double X(double v) const { return kLeft + ScaleFraction(x, v) * (kRight - kLeft); }
  // Whether a value across has a place: above 0 on a logarithmic scale.
  bool OnX(double v) const { return std::isfinite(v) && (!x.log || v > 0); }
  double YLeft(double v) const { return Bottom() - ScaleFraction(left, v) * height; }
  double YRight(double v) const { return Bottom() - ScaleFraction(right, v) * height; }
};

// The frame's grid with the left axis's and x's tick labels, the right axis's ticks, the box and
// the three axis labels (the right one where the frame has a right axis).
void DrawFrame(std::string& svg, const PlotFrame& f, const std::string& leftLabel,
               const std::string& rightLabel, const std::string& xLabel);

}  // namespace trafo::chart
