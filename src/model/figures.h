// Every figure a design yields, in one table: the design variables, the model's quantities, the
// design's summary and the figures of its windings. The tables of trafo-batch and the Python
// module, the names --require and --pareto take, the help, the axes of a front's chart and the
// lines of the winding report are all made from it, so a figure added here is added everywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/catalogue_core.h"
#include "model/design.h"
#include "model/windings.h"

namespace trafo {

// The value of one figure, as a table writes it.
struct FigureValue {
  enum class Kind { kMissing, kText, kNumber, kInteger, kBool };
  Kind kind = Kind::kMissing;
  std::string text;
  double number = 0;
  long long integer = 0;
  bool flag = false;
};

// What a figure is read from. Each figure needs one part (Figure::of); a part that is absent
// (a design that stopped, a design without windings) leaves the figure without a value.
struct FigureSource {
  const Problem* problem = nullptr;
  const DesignVector* point = nullptr;  // with q: a design's point, or one a search visits
  const DesignQuantities* q = nullptr;
  const Design* design = nullptr;  // a finished design: its evaluations and summary
  const Windings* windings = nullptr;
  const WindingList* voltages = nullptr;  // the windings asked, where given
  const CoreRow* core = nullptr;                  // a design on a catalogue core
};

enum class FigureOf {
  kPoint,     // the point and the model's quantities there
  kDesign,    // the finished design
  kVoltage,   // the voltages as given, which a design keeps whose windings stop
  kWindings,  // the windings at the voltages
  kCore,      // the catalogue core a design is made on
};

// How --require and --pareto take a figure: not at all, or in which direction it improves (the
// one a trade-off front pushes it in; a requirement may bound either side).
enum class Improves { kNotBounded, kLower, kHigher };

// Where a figure can lie by its nature, for a design the thorough search returns: above `lo` and
// below `hi` (neither reached). `words` says it to a user.
struct FigureRange {
  double lo = -1e300;
  double hi = 1e300;
  std::string_view words;
};

struct Figure {
  std::string_view name = {};     // in CSV, JSON, Python and on the command line
  std::string_view caption = {};  // what it is, in a few English words: "Efficiency kpd"
  std::string_view unit = {};     // of the value ("" for a pure number, a fraction or a text)
  bool percent = false;           // a fraction that charts show in per cent
  FigureOf of = FigureOf::kPoint;
  Improves improves = Improves::kNotBounded;
  bool chartable = false;  // a number a chart may plot
  FigureRange range = {};
  // The winding report's line: its Russian label (UTF-8, with the "=" that ends it), the unit
  // after the value ("[%]": the value in per cent), and its place among the report's lines (0:
  // the report has none).
  std::string_view label = {};
  std::string_view reportUnit = {};
  int reportLine = 0;
  // A standard wire of the windings, which the tables write as text ("3x1.25"); its value is the
  // strand's diameter, which a requirement bounds.
  bool wire = false;
  // A figure of the no-load and inrush currents, which the material's magnetising curve gives: no
  // value without one.
  bool needsCurve = false;
  FigureValue (*read)(const FigureSource&) = nullptr;  // given the part `of` needs
  // A figure of one winding: its number (1 the primary, 2 the first secondary, 3 the next ...),
  // and how it is read of the windings' `index`-th winding (0 the primary), in place of `read`.
  int winding = 0;
  FigureValue (*readWinding)(const FigureSource&, std::size_t index) = nullptr;
};

// The table, in the order of the tables' columns: the figures of the first tables, then those
// added since (so a column keeps its place), then for `secondaries` above one the figures of
// windings 3, 4 ... in their order, each winding's after the last's.
std::span<const Figure> Figures(std::size_t secondaries = 1);

// The standard wire of a figure that is one (Figure::wire).
const Wire& FigureWire(const Figure& figure, const Windings& windings);

// How many figures the first tables had (up to fits); a table places its own later columns after
// them and before the figures added since, the catalogue core's first.
std::size_t FirstTablesFigureCount();

// The figure of that name, or nullptr.
const Figure* FindFigure(std::string_view name);

// The figure's value, or no value where the source lacks the part the figure needs.
FigureValue ReadFigure(const Figure& figure, const FigureSource& source);

// A value as one number (a flag as 0 or 1); 0 without a value or for a text.
double FigureNumber(const FigureValue& value);

// How a chart's axis shows a figure: its caption, the unit and the factor from the value (100 for
// a fraction shown in per cent).
struct FigureAxis {
  std::string_view caption;
  std::string_view unit;
  double factor = 1;
};
FigureAxis AxisOf(const Figure& figure);

// Whether a bound "NAME<=limit" (atMost) or "NAME>=limit" can be met by a figure in `range`.
bool Reachable(const FigureRange& range, bool atMost, double limit);

}  // namespace trafo
