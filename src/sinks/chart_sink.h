// The chart of a run as an SVG document, made from its rows: the designs along its one sweep, its
// trade-off fronts, or the cores of its one catalogue design (run/check.h says which fits).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/front_chart.h"
#include "chart/sweep_chart.h"
#include "run/check.h"
#include "run/execute.h"

namespace trafo::sinks {

// What the chart shows: the fields it plots, left axis first (empty: the criterion and, along a
// sweep, the efficiency), and which of its axes are logarithmic: the left one (logY), the one
// across (logX).
struct ChartRequest {
  std::vector<std::string> plotted;
  bool logY = false;
  bool logX = false;
};

// The rule the chart's fields break in a run of `run`: a numeric field of a design, a figure of
// the windings only with voltages, two at most, not the same twice.
std::optional<run::RunError> CheckChartRequest(const ChartRequest& request, const run::Run& run);

// The numeric fields a chart may plot, blank-separated, for a message.
std::string PlottableNames();

class ChartSink : public run::Sink {
 public:
  explicit ChartSink(ChartRequest request) : request_(std::move(request)) {}
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;
  // The chart of the cases taken so far.
  std::string Svg() const;

 private:
  ChartRequest request_;
  const run::Run* run_ = nullptr;
  run::ChartKind kind_ = run::ChartKind::kNone;
  chart::Chart sweep_;
  chart::FrontChart fronts_;  // the fronts, or the catalogue's cores
  long long perSeries_ = 1;   // designs on each line of the sweep's chart
  long long taken_ = 0;       // rows taken
};

}  // namespace trafo::sinks
