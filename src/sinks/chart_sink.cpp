#include "sinks/chart_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/quantity_axes.h"
#include "run/case_name.h"
#include "run/input_names.h"
#include "run/requirements.h"
#include "run/table_fields.h"

namespace trafo::sinks {
namespace {

using run::Outcome;
using run::Plan;
using run::Run;

// The fields of text or truth values, and the stop code, which only a design without values has.
constexpr std::string_view kNotPlotted[] = {
    "file",  "type",        "criterion",   "search",          "stop",
    "t_met", "on_bounds",   "notes",       "wire1",           "wire2",
    "fits",  "t_built_met", "constraints", "constraints_met", "front"};

bool Plottable(const std::string& name, std::size_t secondaries = 1) {
  const std::vector<std::string>& names = run::FieldNames(secondaries);
  if (std::find(names.begin(), names.end(), name) == names.end()) return false;
  // A figure says whether it is a number a chart may plot (wire3 and load3 are texts).
  if (const Figure* figure = FindFigure(name); figure != nullptr && figure->winding >= 2) {
    return figure->chartable;
  }
  return std::find(std::begin(kNotPlotted), std::end(kNotPlotted), name) == std::end(kNotPlotted);
}

// A figure of the windings, which only designs with voltages have.
bool OfWindings(const std::string& name) {
  const Figure* figure = FindFigure(name);
  return figure != nullptr && figure->of == FigureOf::kWindings;
}

chart::QuantityAxis AxisOf(const std::string& name, Criterion c) {
  chart::QuantityAxis axis = chart::QuantityAxisOf(name, c);
  if (const std::optional<int> input = run::FindInput(name)) {
    axis.unit = run::InputNameOf(*input).unit;
  }
  return axis;
}

double ValueOf(const std::vector<run::FieldValue>& values, const std::string& name, double factor,
               std::size_t secondaries) {
  const std::vector<std::string>& names = run::FieldNames(secondaries);
  const auto at =
      static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  const run::FieldValue& v = values[at];
  if (v.kind == run::FieldValue::Kind::kNumber) return v.number * factor;
  if (v.kind == run::FieldValue::Kind::kInteger) return static_cast<double>(v.integer) * factor;
  return std::numeric_limits<double>::quiet_NaN();
}

// The fields a chart plots, left axis first: the request's, else the criterion and (along a
// sweep) the efficiency.
std::vector<std::string> PlottedNames(const ChartRequest& request, const Run& run) {
  if (!request.plotted.empty()) return request.plotted;
  if (run.front) return {"obj"};
  return {"obj", "kpd"};
}

// The words for them in a chart's title: "criterion and efficiency", "t_built and kpd" (obj is
// the criterion).
std::string PlottedText(const ChartRequest& request, const Run& run) {
  if (request.plotted.empty()) return run.front ? "criterion" : "criterion and efficiency";
  std::string text;
  for (const std::string& name : request.plotted) {
    text += (text.empty() ? "" : " and ") + (name == "obj" ? std::string("criterion") : name);
  }
  return text;
}

// A panel per criterion of the run, in its order, with the axes of PlottedNames.
std::vector<chart::ChartPanel> ChartPanels(const ChartRequest& request, const Run& run) {
  const std::vector<std::string> names = PlottedNames(request, run);
  std::vector<chart::ChartPanel> panels;
  for (const Criterion c : run.criteria) {
    chart::ChartPanel panel;
    panel.criterion = c;
    panel.left = AxisOf(names[0], c);
    panel.left.log = request.logY;
    if (names.size() > 1) {
      panel.right = AxisOf(names[1], c);
      // The sweep's chart has always called its right axis so.
      if (request.plotted.empty()) panel.right->label = "Efficiency";
    }
    panels.push_back(std::move(panel));
  }
  return panels;
}

// A design's values on the axes, as they show them (NaN where the field has none), and whether
// it exceeds t_max by the model or, with windings, as wound.
struct PlotValues {
  double left = 0;
  double right = 0;
  bool overheated = false;
};

PlotValues PlotValuesOf(const ChartRequest& request, const Run& run, const Outcome& outcome) {
  PlotValues p;
  if (!outcome.design) return p;
  const std::vector<std::string> names = PlottedNames(request, run);
  const std::vector<run::FieldValue> values = run::FieldValues(outcome);
  const Criterion c = outcome.c.problem.criterion;
  const std::size_t secondaries = run::SecondaryCount(outcome);
  p.left = ValueOf(values, names[0], chart::QuantityAxisOf(names[0], c).factor, secondaries);
  if (names.size() > 1) {
    p.right = ValueOf(values, names[1], chart::QuantityAxisOf(names[1], c).factor, secondaries);
  }
  p.overheated =
      !outcome.design->summary.tMet || (outcome.windings && !outcome.windings->t_built_met);
  return p;
}

// A line of a run's chart: one per data file, type and criterion, in output order, labelled by the
// type (and the file, where there are several), coloured alike for one file and type.
struct LineName {
  std::string label;
  int colour = 0;
  Criterion criterion = Criterion::kMass;
};

std::vector<LineName> LineNames(const Plan& plan) {
  const Run& o = *plan.run;
  const bool severalFiles = plan.data.size() > 1;
  const bool severalSearches = plan.searches.size() > 1;
  std::vector<LineName> lines;
  int colour = 0;
  for (const auto& d : plan.data) {
    for (const TransformerType t : o.types) {
      for (const Criterion c : o.criteria) {
        for (const run::SearchMethod* search : plan.searches) {
          run::CaseParts parts;
          if (severalFiles) parts.file = &d->name;
          parts.type = t;
          if (severalSearches) parts.search = search;
          lines.push_back({run::CaseName(parts, {run::FileForm::kAsGiven, " ", " "}), colour, c});
        }
      }
      ++colour;
    }
  }
  return lines;
}

// The lines of a chart (a sweep's series or fronts) as LineNames names them, without points.
template <typename Line>
std::vector<Line> Lines(const Plan& plan) {
  std::vector<Line> lines;
  for (LineName& name : LineNames(plan)) {
    Line line;
    line.label = std::move(name.label);
    line.colour = name.colour;
    line.criterion = name.criterion;
    lines.push_back(std::move(line));
  }
  return lines;
}

// The data files of a run, ", "-separated, for a chart's title.
std::string DataFileNames(const Plan& plan) {
  std::string files;
  for (const auto& d : plan.data) files += (files.empty() ? "" : ", ") + d->name;
  return files;
}

// The chart of the plan's one sweep without its points: the title, the axis over the swept
// values, the panels, and one line per data file, type and criterion, in output order.
chart::Chart SweepChartFrame(const ChartRequest& request, const Plan& plan) {
  const Run& o = *plan.run;
  chart::Chart chart;
  const run::InputName& swept = run::InputNameOf(o.sweeps[0].input);
  chart.xName = std::string(swept.name);
  chart.xUnit = std::string(swept.unit);
  chart.panels = ChartPanels(request, o);
  if (run::HasVoltages(o)) chart.overheatLabel = "t or t_built exceeds t_max";
  const run::Sweep& sweep = o.sweeps[0];
  chart.xLo = chart.xHi = sweep.ValueAt(0);
  const long long ends = sweep.listed.empty() ? 2 : sweep.Count();  // a range: its two ends
  for (long long k = 0; k < ends; ++k) {
    const double x = sweep.ValueAt(k == 1 && sweep.listed.empty() ? sweep.Count() - 1 : k);
    chart.xLo = std::min(chart.xLo, x);
    chart.xHi = std::max(chart.xHi, x);
  }
  chart.title = DataFileNames(plan) + ": " + PlottedText(request, o) + " against " + chart.xName;
  chart.xLog = request.logX;
  chart.series = Lines<chart::ChartSeries>(plan);
  return chart;
}

// The chart of the fronts, without their lines: its title, axis and panels.
chart::FrontChart FrontChartFrame(const ChartRequest& request, const Plan& plan) {
  const Run& o = *plan.run;
  chart::FrontChart chart;
  chart.x = chart::QuantityAxisOf(o.front->quantity.name, o.criteria[0]);
  chart.x.log = request.logX;
  chart.panels = ChartPanels(request, o);
  const std::string front = "trade-off front of the criterion and " + o.front->quantity.name;
  chart.title = DataFileNames(plan) + ": " +
                (request.plotted.empty() ? front : PlottedText(request, o) + " along the " + front);
  if (!o.requirements.empty()) chart.title += " under " + run::RequirementsText(o.requirements);
  chart.required = !o.requirements.empty();
  chart.lines = Lines<chart::FrontLine>(plan);
  return chart;
}

// Each core designed, its criterion as built (or the quantities the request plots) against its
// own part of the criterion: those that hold as points of one colour, those that do not as hollow
// red marks of another, each named by its core and never joined to another core; the cores of
// the rows (the choice and its candidates) have their names beside them.
chart::FrontChart CoreChart(const ChartRequest& request, const Run& run, const run::DesignCase& c,
                            const std::shared_ptr<const CoreChoice>& choice) {
  const bool mass = c.problem.criterion == Criterion::kMass;
  chart::FrontChart fig;
  run::CaseParts parts;
  parts.file = &c.data->name;
  parts.type = c.problem.type;
  fig.title = run::CaseName(parts, {run::FileForm::kEscaped, ": ", ", "}) +
              " transformers on catalogue cores, " +
              (request.plotted.empty() ? std::string(mass ? "mass" : "volume") + " as built"
                                       : PlottedText(request, run) + " as built");
  const auto axis = [](std::string name, std::string symbol, std::string label, std::string unit) {
    chart::QuantityAxis a;
    a.name = std::move(name);
    a.symbol = std::move(symbol);
    a.label = std::move(label);
    a.unit = std::move(unit);
    return a;
  };
  fig.x = axis("core_size", "core", mass ? "The core's own mass" : "The core's iron volume",
               mass ? "kg" : "cm³");
  fig.x.log = request.logX;
  chart::ChartPanel panel;
  panel.criterion = c.problem.criterion;
  if (request.plotted.empty()) {
    panel.left = axis("mass_built", mass ? "mass as built" : "volume as built",
                      mass ? "Mass as built, core and copper" : "Volume as built, core and copper",
                      mass ? "kg" : "cm³");
  } else {
    panel = ChartPanels(request, run).front();
  }
  panel.left.log = request.logY;
  fig.panels.push_back(panel);
  fig.overheatLabel = "the core does not hold";
  fig.lineSuffix = "";
  chart::FrontLine holding, failing;
  holding.label = "cores that hold";
  failing.label = "cores that do not hold";
  failing.colour = 1;
  holding.joined = failing.joined = false;
  holding.criterion = failing.criterion = c.problem.criterion;
  const std::size_t rows = std::min(choice->ranking.size(), static_cast<std::size_t>(c.keep));
  for (std::size_t k = 0; k < choice->designed; ++k) {
    const CoreDesign& d = choice->cores[k];
    if (!d.designed) continue;
    chart::FrontMark mark;
    mark.x = d.size;
    mark.y = d.score;
    mark.overheated = !d.holds;
    if (!request.plotted.empty()) {
      const PlotValues values =
          PlotValuesOf(request, run, run::RowOnCore(c, choice, static_cast<int>(k)));
      mark.y = values.left;
      mark.right = values.right;
    }
    mark.name = d.core->name;
    mark.labelled = std::find(choice->ranking.begin(), choice->ranking.begin() + rows,
                              static_cast<int>(k)) != choice->ranking.begin() + rows;
    (d.holds ? holding : failing).points.push_back(std::move(mark));
  }
  fig.lines = {holding, failing};
  return fig;
}

}  // namespace

std::string PlottableNames() {
  std::string list;
  for (const std::string& name : run::FieldNames()) {
    if (Plottable(name)) list += (list.empty() ? "" : " ") + name;
  }
  return list;
}

std::optional<run::RunError> CheckChartRequest(const ChartRequest& request, const Run& run) {
  using run::Rule;
  if (request.plotted.size() > 2) return run::RunError{Rule::kPlotTooMany, ""};
  for (const std::string& name : request.plotted) {
    if (!Plottable(name, run::SecondaryCount(run))) {
      return run::RunError{Rule::kPlotNotNumeric, name};
    }
    if (OfWindings(name) && !run::HasVoltages(run)) {
      return run::RunError{Rule::kPlotNeedsVoltages, name};
    }
  }
  if (request.plotted.size() == 2 && request.plotted[0] == request.plotted[1]) {
    return run::RunError{Rule::kPlotTwice, request.plotted[0]};
  }
  return std::nullopt;
}

void ChartSink::Begin(const Plan& plan) {
  run_ = plan.run;
  kind_ = run::ChartOf(*plan.run);
  if (kind_ == run::ChartKind::kFront) fronts_ = FrontChartFrame(request_, plan);
  if (kind_ == run::ChartKind::kSweep) {
    sweep_ = SweepChartFrame(request_, plan);
    perSeries_ =
        plan.count / static_cast<long long>(sweep_.series.empty() ? 1 : sweep_.series.size());
  }
}

void ChartSink::Take(const run::CaseResult& result) {
  switch (kind_) {
    case run::ChartKind::kNone:
      return;
    case run::ChartKind::kSweep:
      for (const Outcome& outcome : result.outcomes) {
        chart::ChartPoint point;
        if (!outcome.c.swept.empty()) point.x = outcome.c.swept[0].value;
        if (outcome.design) {
          const PlotValues values = PlotValuesOf(request_, *run_, outcome);
          point.finished = true;
          point.left = values.left;
          point.right = values.right;
          point.overheated = values.overheated;
        }
        point.stop = outcome.stop ? outcome.stop->code : 0;
        chart::AddChartPoint(sweep_.series[static_cast<std::size_t>(taken_ / perSeries_)], point,
                             sweep_.xLo, sweep_.xHi);
        ++taken_;
      }
      return;
    case run::ChartKind::kFront: {
      const Quantity& quantity = run_->front->quantity;
      chart::FrontLine& line = fronts_.lines[static_cast<std::size_t>(result.index)];
      for (std::size_t k = 0; k < result.outcomes.size(); ++k) {
        const Outcome& row = result.outcomes[k];
        if (!row.design) continue;
        const double factor = chart::QuantityAxisOf(quantity.name, row.c.problem.criterion).factor;
        const PlotValues values = PlotValuesOf(request_, *run_, row);
        chart::FrontMark mark;
        mark.x = result.frontValues[k] * factor;
        mark.y = values.left;
        mark.right = values.right;
        mark.overheated = values.overheated;
        line.points.push_back(std::move(mark));
      }
      if (result.legacy) {
        const Outcome& legacy = *result.legacy;
        const double factor =
            chart::QuantityAxisOf(quantity.name, legacy.c.problem.criterion).factor;
        try {
          const double x =
              quantity.value(legacy.c.problem, legacy.design->point, legacy.design->q) * factor;
          chart::FrontMark mark;
          mark.x = x;
          mark.y = PlotValuesOf(request_, *run_, legacy).left;
          line.legacy = std::move(mark);
        } catch (const RuntimeStop&) {
          // A quantity that faults at the legacy design leaves it without a mark.
        }
      }
      return;
    }
    case run::ChartKind::kCores:
      if (!result.outcomes.empty() && result.outcomes[0].choice) {
        fronts_ = CoreChart(request_, *run_, result.outcomes[0].c, result.outcomes[0].choice);
      }
      return;
  }
}

std::string ChartSink::Svg() const {
  return kind_ == run::ChartKind::kSweep ? chart::SvgChart(sweep_) : chart::SvgFrontChart(fronts_);
}

}  // namespace trafo::sinks
