#include "chart/sweep_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/chart_notes.h"
#include "chart/nice_scale.h"
#include "chart/svg_toolkit.h"
#include "text/markup_escape.h"

namespace trafo::chart {
namespace {

constexpr double kPlotHeight = 300;
constexpr double kNoteRow = 16;

// The legend of a panel: the red outline where a design exceeds t_max, then each line's quantities.
std::vector<LegendEntry> LegendOf(const Chart& chart, const ChartPanel& panel,
                                  const std::vector<const ChartSeries*>& series, bool overheated) {
  std::vector<LegendEntry> entries;
  if (overheated) entries.push_back({LegendEntry::Mark::kOverheated, "", chart.overheatLabel});
  for (const ChartSeries* s : series) {
    const std::string colour = ChartColour(s->colour);
    entries.push_back({LegendEntry::Mark::kLine, colour, s->label + " " + panel.left.symbol});
    if (panel.right) {
      entries.push_back(
          {LegendEntry::Mark::kDashedLine, colour, s->label + " " + panel.right->symbol});
    }
  }
  return entries;
}

void Lines(std::string& svg, const PlotFrame& f, const ChartSeries& s, const QuantityAxis& axis,
           bool right) {
  std::vector<ChartPoint> points = s.points;
  std::stable_sort(points.begin(), points.end(),
                   [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
  const std::string colour = ChartColour(s.colour);
  const auto value = [&](const ChartPoint& p) { return right ? p.right : p.left; };
  const auto y = [&](const ChartPoint& p) {
    const Scale& scale = right ? f.right : f.left;
    const double v = axis.efficiency ? std::fmax(value(p), scale.lo) : value(p);
    return right ? f.YRight(v) : f.YLeft(v);
  };
  // A negative efficiency lies below the axis: marked on its edge, not joined to the line.
  const auto onLine = [&](const ChartPoint& p) {
    return p.finished && f.OnX(p.x) && OnAxis(axis, value(p)) && !(axis.efficiency && value(p) < 0);
  };
  // A stopped design ends one line and the next finished one starts another.
  std::string run;
  int inRun = 0;
  const auto endRun = [&] {
    if (inRun >= 2) {
      svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
             (right ? " stroke-dasharray=\"6 3\"" : "") + " points=\"" + run + "\"/>\n";
    }
    run.clear();
    inRun = 0;
  };
  for (const ChartPoint& p : points) {
    if (!onLine(p)) {
      endRun();
      continue;
    }
    if (!run.empty()) run += ' ';
    run += SvgNumber(f.X(p.x)) + "," + SvgNumber(y(p));
    ++inRun;
  }
  endRun();
  for (const ChartPoint& p : points) {
    if (!p.finished || !f.OnX(p.x) || !OnAxis(axis, value(p))) continue;
    const double px = f.X(p.x), py = y(p);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.6g", value(p));
    char at[64];
    std::snprintf(at, sizeof at, "%.6g", p.x);
    const std::string tip =
        "<title>" + MarkupEscaped(s.label, Markup::kSvg) + ": " + at + " → " + shown + "</title>";
    const std::string hot = p.overheated ? " overheated" : "";
    const std::string& mark = axis.markClass;
    if (axis.efficiency && value(p) < 0) {
      svg += "<path class=\"" + mark + " negative" + hot + "\" d=\"M " + SvgNumber(px - 5) + " " +
             SvgNumber(py - 8) + " L " + SvgNumber(px + 5) + " " + SvgNumber(py - 8) + " L " +
             SvgNumber(px) + " " + SvgNumber(py) + " Z\" fill=\"" +
             (p.overheated ? "white" : colour) + "\" stroke=\"" +
             (p.overheated ? kOverheated : colour) + "\" stroke-width=\"1.5\">" + tip + "</path>\n";
    } else if (right) {
      svg += "<rect class=\"" + mark + hot + "\" x=\"" + SvgNumber(px - 3) + "\" y=\"" +
             SvgNumber(py - 3) + "\" width=\"6\" height=\"6\" fill=\"white\" stroke=\"" +
             (p.overheated ? kOverheated : colour) + "\"" +
             (p.overheated ? " stroke-width=\"2\"" : "") + ">" + tip + "</rect>\n";
    } else if (p.overheated) {
      svg += "<circle class=\"" + mark + " overheated\" cx=\"" + SvgNumber(px) + "\" cy=\"" +
             SvgNumber(py) + "\" r=\"4\" fill=\"white\" stroke=\"" + kOverheated +
             "\" stroke-width=\"2\">" + tip + "</circle>\n";
    } else {
      svg += "<circle class=\"" + mark + "\" cx=\"" + SvgNumber(px) + "\" cy=\"" + SvgNumber(py) +
             "\" r=\"3.5\" fill=\"" + colour + "\">" + tip + "</circle>\n";
    }
  }
}

// The values a scale must cover: those on the axis, an efficiency's within 0...100 %, where it
// is marked.
void AddValue(ValueRange& range, const QuantityAxis& axis, double v) {
  if (!OnAxis(axis, v)) return;
  range.Add(axis.efficiency ? std::fmin(std::fmax(v, 0.0), 100.0) : v);
}

double Panel(std::string& svg, double top, const Chart& chart, const ChartPanel& panel,
             const Scale& xs) {
  std::vector<const ChartSeries*> series;
  for (const ChartSeries& s : chart.series) {
    if (s.criterion == panel.criterion) series.push_back(&s);
  }
  bool overheated = false;
  ValueRange left, right;
  for (const ChartSeries* s : series) {
    for (const ChartPoint& p : s->points) {
      if (!p.finished) continue;
      overheated = overheated || p.overheated;
      AddValue(left, panel.left, p.left);
      if (panel.right) AddValue(right, *panel.right, p.right);
    }
  }
  const std::vector<LegendEntry> legend = LegendOf(chart, panel, series, overheated);
  const int rows = Legend(&svg, top, legend);
  PlotFrame f;
  f.top = top + kLegendRow * rows + 10;
  f.height = kPlotHeight;
  f.x = xs;
  f.left = AxisScale(panel.left, left);
  if (panel.right) {
    f.hasRight = true;
    f.right = AxisScale(*panel.right, right);
  }
  DrawFrame(svg, f, AxisTitle(panel.left, f.left),
            panel.right ? AxisTitle(*panel.right, f.right) : "",
            AxisLabel(chart.xName, f.x.exponent, chart.xUnit));

  const double middle = (f.top + f.Bottom()) / 2;
  if (!left.any) Text(svg, (kLeft + kRight) / 2, middle, "middle", "no design finished");
  for (const ChartSeries* s : series) {
    Lines(svg, f, *s, panel.left, false);
    if (panel.right) Lines(svg, f, *s, *panel.right, true);
  }
  double end = f.Bottom() + 60;
  double y = f.Bottom() + 62;
  for (const ChartSeries* s : series) {
    for (const std::string& note : ChartNotes(*s, chart, panel)) {
      Text(svg, kLeft, y, "start", note, " class=\"note\" font-size=\"11\" fill=\"#444444\"");
      end = y + 28;
      y += kNoteRow;
    }
  }
  return end;
}

}  // namespace

void AddChartPoint(ChartSeries& series, const ChartPoint& point, double xLo, double xHi) {
  ++series.designs;
  series.points.push_back(point);
  if (series.points.size() <= kChartPointLimit) return;
  std::vector<ChartPoint> points = std::move(series.points);
  std::stable_sort(points.begin(), points.end(),
                   [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
  const double width = xHi > xLo ? xHi - xLo : 1;
  const auto column = [&](const ChartPoint& p) {
    const double c = std::floor((p.x - xLo) / width * kChartColumns);
    return c < 0 ? 0 : c >= kChartColumns ? kChartColumns - 1 : static_cast<int>(c);
  };
  series.points.clear();
  for (std::size_t from = 0; from < points.size();) {
    std::size_t to = from;
    const int c = column(points[from]);
    while (to < points.size() && column(points[to]) == c) ++to;
    // The column's extremes, and its first stopped design, each kept once in the order of x.
    std::size_t keep[5] = {to, to, to, to, to};
    for (std::size_t k = from; k < to; ++k) {
      const ChartPoint& p = points[k];
      if (!p.finished) {
        if (keep[4] == to) keep[4] = k;
        continue;
      }
      if (keep[0] == to || p.left < points[keep[0]].left) keep[0] = k;
      if (keep[1] == to || p.left > points[keep[1]].left) keep[1] = k;
      if (keep[2] == to || p.right < points[keep[2]].right) keep[2] = k;
      if (keep[3] == to || p.right > points[keep[3]].right) keep[3] = k;
    }
    std::sort(std::begin(keep), std::end(keep));
    for (std::size_t k = 0; k < 5; ++k) {
      if (keep[k] != to && (k == 0 || keep[k] != keep[k - 1])) {
        series.points.push_back(points[keep[k]]);
      }
    }
    from = to;
  }
}

std::string SvgChart(const Chart& chart) {
  ValueRange xr;
  long long offAxis = 0;
  for (const ChartSeries& s : chart.series) {
    for (const ChartPoint& p : s.points) {
      if (chart.xLog && !(p.x > 0)) {
        ++offAxis;
        continue;
      }
      xr.Add(p.x);
    }
  }
  Scale xs = xr.any ? NiceScale(xr.min, xr.max, 8) : NiceScale(0, 1);
  if (chart.xLog) {
    QuantityAxis across;
    across.log = true;
    xs = AxisScale(across, xr, 8, true);
  }

  std::string body;
  double top = 48;
  for (const ChartPanel& panel : chart.panels) top = Panel(body, top, chart, panel, xs);
  long long designs = 0, shown = 0;
  for (const ChartSeries& s : chart.series) {
    designs += s.designs;
    shown += static_cast<long long>(s.points.size());
  }
  std::string merged;
  if (designs > shown) {
    merged = std::to_string(designs) + " designs merged into " + std::to_string(shown) +
             " points: the least and greatest values of each pixel column";
  }
  if (offAxis > 0) {
    if (!merged.empty()) merged += "; ";
    merged += std::to_string(offAxis) + (offAxis == 1 ? " design" : " designs") + " with " +
              chart.xName + " ≤ 0 left off the logarithmic axis";
  }
  return SvgDocument(chart.title, merged, body, top);
}

}  // namespace trafo::chart
