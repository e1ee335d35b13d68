#include "chart/front_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/nice_scale.h"
#include "chart/svg_toolkit.h"
#include "text/markup_escape.h"

namespace trafo::chart {
namespace {

constexpr double kPlotHeight = 320;

std::string Tip(const std::string& label, double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, ": %.6g → %.6g", x, y);
  return "<title>" + MarkupEscaped(label + text, Markup::kSvg) + "</title>";
}

std::vector<LegendEntry> LegendOf(const FrontChart& chart, const ChartPanel& panel,
                                  const std::vector<const FrontLine*>& lines, bool overheated) {
  std::vector<LegendEntry> entries;
  if (overheated) entries.push_back({LegendEntry::Mark::kOverheated, "", chart.overheatLabel});
  for (const FrontLine* l : lines) {
    const std::string colour = ChartColour(l->colour);
    entries.push_back({l->joined ? LegendEntry::Mark::kLine : LegendEntry::Mark::kPoint, colour,
                       l->label + chart.lineSuffix});
    if (panel.right) {
      entries.push_back(
          {LegendEntry::Mark::kDashedLine, colour, l->label + " " + panel.right->symbol});
    }
    if (l->legacy) {
      entries.push_back(
          {LegendEntry::Mark::kDiamond, colour,
           l->label + (chart.required ? " legacy design, unconstrained" : " legacy design")});
    }
  }
  return entries;
}

// One quantity of a front: a line through its points in the order of x, and a mark on each.
void Draw(std::string& svg, const PlotFrame& f, const FrontLine& l, const QuantityAxis& axis,
          bool right) {
  struct Named {
    double x, y, width;
  };
  std::vector<Named> named;  // the names written so far beside their points
  const std::string colour = ChartColour(l.colour);
  std::vector<FrontMark> points;
  for (const FrontMark& p : l.points) {
    if (f.OnX(p.x) && OnAxis(axis, right ? p.right : p.y)) points.push_back(p);
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const FrontMark& a, const FrontMark& b) { return a.x < b.x; });
  const auto value = [&](const FrontMark& p) { return right ? p.right : p.y; };
  const auto y = [&](const FrontMark& p) { return right ? f.YRight(value(p)) : f.YLeft(value(p)); };
  if (l.joined && points.size() >= 2) {
    std::string run;
    for (const FrontMark& p : points) {
      // In steps: g++ 12 at -O3 warns falsely (-Wrestrict) of "" + std::string.
      if (!run.empty()) run += ' ';
      run += SvgNumber(f.X(p.x));
      run += ',';
      run += SvgNumber(y(p));
    }
    svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
           (right ? " stroke-dasharray=\"6 3\"" : "") + " points=\"" + run + "\"/>\n";
  }
  for (const FrontMark& p : points) {
    const std::string tip =
        Tip(p.name.empty() ? l.label : p.name + " (" + l.label + ")", p.x, value(p));
    if (p.labelled && !right) {
      // Names of points close together stand one under the other, not over each other.
      double at = y(p) - 7;
      const double x = f.X(p.x) + 7;
      const double width = kCharWidth * static_cast<double>(p.name.size());
      for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [px, py, pw] : named) {
          if (std::fabs(py - at) < 14 && x < px + pw && px < x + width) {
            at = py + 14;
            moved = true;
          }
        }
      }
      named.push_back({x, at, width});
      Text(svg, x, at, "start", p.name,
           " class=\"point-name\" font-size=\"12\" fill=\"" + colour + "\"");
    }
    if (right) {
      svg += "<rect class=\"" + axis.markClass + (p.overheated ? " overheated" : "") + "\" x=\"" +
             SvgNumber(f.X(p.x) - 3) + "\" y=\"" + SvgNumber(y(p) - 3) +
             "\" width=\"6\" height=\"6\" fill=\"white\" stroke=\"" +
             (p.overheated ? kOverheated : colour) + "\"" +
             (p.overheated ? " stroke-width=\"2\"" : "") + ">" + tip + "</rect>\n";
    } else if (p.overheated) {
      svg += "<circle class=\"front overheated\" cx=\"" + SvgNumber(f.X(p.x)) + "\" cy=\"" +
             SvgNumber(y(p)) + "\" r=\"4\" fill=\"white\" stroke=\"" + kOverheated +
             "\" stroke-width=\"2\">" + tip + "</circle>\n";
    } else {
      svg += "<circle class=\"front\" cx=\"" + SvgNumber(f.X(p.x)) + "\" cy=\"" + SvgNumber(y(p)) +
             "\" r=\"3.5\" fill=\"" + colour + "\">" + tip + "</circle>\n";
    }
  }
  if (!right && l.legacy && f.OnX(l.legacy->x) && OnAxis(axis, l.legacy->y)) {
    svg += "<polygon class=\"legacy\" " + Diamond(f.X(l.legacy->x), f.YLeft(l.legacy->y), colour) +
           ">" + Tip(l.label + " legacy design", l.legacy->x, l.legacy->y) + "</polygon>\n";
  }
}

double Panel(std::string& svg, double top, const FrontChart& chart, const ChartPanel& panel) {
  std::vector<const FrontLine*> lines;
  ValueRange xr, yr, rr;
  bool overheated = false;
  int offAxis = 0;
  int offX = 0;  // points at or below 0 on a logarithmic axis across
  for (const FrontLine& l : chart.lines) {
    if (l.criterion != panel.criterion) continue;
    lines.push_back(&l);
    for (const FrontMark& p : l.points) {
      if (!OnAxis(chart.x, p.x)) {
        ++offX;
        continue;
      }
      xr.Add(p.x);
      overheated = overheated || p.overheated;
      if (OnAxis(panel.left, p.y)) {
        yr.Add(p.y);
      } else {
        ++offAxis;
      }
      if (panel.right && OnAxis(*panel.right, p.right)) rr.Add(p.right);
    }
    if (l.legacy && OnAxis(chart.x, l.legacy->x)) {
      xr.Add(l.legacy->x);
      if (OnAxis(panel.left, l.legacy->y)) yr.Add(l.legacy->y);
    }
  }
  const int rows = Legend(&svg, top, LegendOf(chart, panel, lines, overheated));
  PlotFrame f;
  f.top = top + kLegendRow * rows + 10;
  f.height = kPlotHeight;
  f.x = xr.any ? NiceScale(xr.min, xr.max, 8) : NiceScale(0, 1);
  if (chart.x.log) f.x = AxisScale(chart.x, xr, 8, true);
  f.left = AxisScale(panel.left, yr);
  if (panel.right) {
    f.hasRight = true;
    f.right = AxisScale(*panel.right, rr);
  }
  DrawFrame(svg, f, AxisTitle(panel.left, f.left),
            panel.right ? AxisTitle(*panel.right, f.right) : "",
            AxisLabel(chart.x.label, f.x.exponent, chart.x.unit));
  if (!yr.any) {
    Text(svg, (kLeft + kRight) / 2, (f.top + f.Bottom()) / 2, "middle", "no design finished");
  }
  for (const FrontLine* l : lines) {
    Draw(svg, f, *l, panel.left, false);
    if (panel.right) Draw(svg, f, *l, *panel.right, true);
  }
  if (offAxis == 0 && offX == 0) return f.Bottom() + 60;
  double y = f.Bottom() + 62;
  if (offAxis > 0) {
    const std::string why =
        panel.left.log ? " ≤ 0, left off the logarithmic axis" : " without a value";
    Text(svg, kLeft, y, "start",
         std::to_string(offAxis) + (offAxis == 1 ? " point" : " points") + " with " +
             panel.left.symbol + why,
         " class=\"note\" font-size=\"11\" fill=\"#444444\"");
    y += 16;
  }
  if (offX > 0) {
    Text(svg, kLeft, y, "start",
         std::to_string(offX) + (offX == 1 ? " point" : " points") + " with " + chart.x.symbol +
             " ≤ 0, left off the logarithmic axis across",
         " class=\"note\" font-size=\"11\" fill=\"#444444\"");
    y += 16;
  }
  return y + 12;
}

}  // namespace

std::string SvgFrontChart(const FrontChart& chart) {
  std::string body;
  double top = 48;
  for (const ChartPanel& panel : chart.panels) top = Panel(body, top, chart, panel);
  return SvgDocument(chart.title, "", body, top);
}

}  // namespace trafo::chart
