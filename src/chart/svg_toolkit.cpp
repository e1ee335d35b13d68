#include "chart/svg_toolkit.h"

#include <cstdio>

#include "text/markup_escape.h"

namespace trafo::chart {
namespace {

constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000", "#f0e442"};

std::string Line(double x1, double y1, double x2, double y2, const std::string& stroke) {
  return "<line x1=\"" + SvgNumber(x1) + "\" y1=\"" + SvgNumber(y1) + "\" x2=\"" + SvgNumber(x2) +
         "\" y2=\"" + SvgNumber(y2) + "\" stroke=\"" + stroke + "\"";
}

}  // namespace

std::string SvgNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string ChartColour(int k) {
  return kColours[static_cast<std::size_t>(k) % std::size(kColours)];
}

void Text(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
          const std::string& extra) {
  svg += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" text-anchor=\"";
  svg += anchor;
  svg += "\"" + extra + ">" + MarkupEscaped(text, Markup::kSvg) + "</text>\n";
}

std::string AxisLabel(const std::string& name, int exponent, const std::string& unit) {
  std::string tail = ExponentText(exponent);
  if (!tail.empty()) tail.erase(0, 1);
  if (!unit.empty()) tail += (tail.empty() ? "" : " ") + unit;
  return tail.empty() ? name : name + ", " + tail;
}

std::string SvgDocument(const std::string& title, const std::string& subtitle,
                        const std::string& body, double height) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + SvgNumber(kWidth) + "\" height=\"" +
         SvgNumber(height) + "\" viewBox=\"0 0 " + SvgNumber(kWidth) + " " + SvgNumber(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Text(svg, kWidth / 2, 28, "middle", title, " font-size=\"16\" font-weight=\"bold\"");
  if (!subtitle.empty()) {
    Text(svg, kWidth / 2, 44, "middle", subtitle, " font-size=\"11\" fill=\"#666666\"");
  }
  svg += body;
  svg += "</svg>\n";
  return svg;
}

std::string Diamond(double x, double y, const std::string& colour) {
  return "points=\"" + SvgNumber(x) + "," + SvgNumber(y - 5) + " " + SvgNumber(x + 5) + "," +
         SvgNumber(y) + " " + SvgNumber(x) + "," + SvgNumber(y + 5) + " " + SvgNumber(x - 5) + "," +
         SvgNumber(y) + "\" fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"2\"";
}

int Legend(std::string* svg, double top, const std::vector<LegendEntry>& entries) {
  double x = kLeft;
  int rows = 1;
  for (const LegendEntry& e : entries) {
    const double width = 30 + kCharWidth * static_cast<double>(e.label.size()) + 18;
    if (x > kLeft && x + width > kRight) {
      x = kLeft;
      ++rows;
    }
    const double y = top + kLegendRow * (rows - 1) + 14;
    if (svg != nullptr) {
      switch (e.mark) {
        case LegendEntry::Mark::kOverheated:
          // A path, not a circle: the circles are the designs.
          *svg += "<path class=\"legend-overheated\" d=\"M " + SvgNumber(x + 8) + " " +
                  SvgNumber(y - 4) +
                  " a 4 4 0 1 0 8 0 a 4 4 0 1 0 -8 0\" fill=\"white\" stroke=\"" + kOverheated +
                  "\" stroke-width=\"2\"/>\n";
          break;
        case LegendEntry::Mark::kPoint:
          // A path, not a circle: the circles are the designs.
          *svg += "<path d=\"M " + SvgNumber(x + 8.5) + " " + SvgNumber(y - 4) +
                  " a 3.5 3.5 0 1 0 7 0 a 3.5 3.5 0 1 0 -7 0\" fill=\"" + e.colour + "\"/>\n";
          break;
        case LegendEntry::Mark::kDiamond:
          *svg += "<polygon " + Diamond(x + 12, y - 4, e.colour) + "/>\n";
          break;
        case LegendEntry::Mark::kLine:
        case LegendEntry::Mark::kDashedLine:
          *svg += Line(x, y - 4, x + 24, y - 4, e.colour) + " stroke-width=\"2\"" +
                  (e.mark == LegendEntry::Mark::kDashedLine ? " stroke-dasharray=\"6 3\"" : "") +
                  "/>\n";
          break;
      }
      Text(*svg, x + 30, y, "start", e.label);
    }
    x += width;
  }
  return rows;
}

void DrawFrame(std::string& svg, const PlotFrame& f, const std::string& leftLabel,
               const std::string& rightLabel, const std::string& xLabel) {
  const double bottom = f.Bottom();
  // A logarithmic axis's unlabelled multiples: faint lines, so that the eye finds 3 or 7.
  for (const double v : MinorTickValues(f.left)) {
    svg += Line(kLeft, f.YLeft(v), kRight, f.YLeft(v), "#f0f0f0") + "/>\n";
  }
  for (const double v : TickValues(f.left)) {
    const double y = f.YLeft(v);
    svg += Line(kLeft, y, kRight, y, "#dddddd") + "/>\n";
    Text(svg, kLeft - 8, y + 4, "end", TickLabel(f.left, v));
  }
  if (f.hasRight) {
    for (const double v : MinorTickValues(f.right)) {
      svg += Line(kRight, f.YRight(v), kRight + 3, f.YRight(v), "#444444") + "/>\n";
    }
    for (const double v : TickValues(f.right)) {
      const double y = f.YRight(v);
      svg += Line(kRight, y, kRight + 5, y, "#444444") + "/>\n";
      Text(svg, kRight + 8, y + 4, "start", TickLabel(f.right, v));
    }
  }
  for (const double v : MinorTickValues(f.x)) {
    svg += Line(f.X(v), f.top, f.X(v), bottom + 3, "#f0f0f0") + "/>\n";
  }
  for (const double v : TickValues(f.x)) {
    const double x = f.X(v);
    svg += Line(x, f.top, x, bottom + 5, "#dddddd") + "/>\n";
    Text(svg, x, bottom + 19, "middle", TickLabel(f.x, v));
  }
  svg += "<rect x=\"" + SvgNumber(kLeft) + "\" y=\"" + SvgNumber(f.top) + "\" width=\"" +
         SvgNumber(kRight - kLeft) + "\" height=\"" + SvgNumber(f.height) +
         "\" fill=\"none\" stroke=\"#444444\"/>\n";
  const double middle = (f.top + bottom) / 2;
  Text(svg, 28, middle, "middle", leftLabel,
       " transform=\"rotate(-90 28 " + SvgNumber(middle) + ")\"");
  if (f.hasRight) {
    Text(svg, kWidth - 28, middle, "middle", rightLabel,
         " transform=\"rotate(90 " + SvgNumber(kWidth - 28) + " " + SvgNumber(middle) + ")\"");
  }
  Text(svg, (kLeft + kRight) / 2, bottom + 42, "middle", xLabel);
}

}  // namespace trafo::chart
