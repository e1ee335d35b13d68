// The rules a run must keep, stated once for every front-end: each broken rule is a value (a rule
// and its subject) that the front-end words in its own terms, options on the command line,
// keywords in Python, fields on the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace trafo::run {

enum class Rule {
  kNoType,                   // no transformer type
  kNoCriterion,              // no criterion
  kNoProblem,                // no data file and no problem
  kStandardInputTwice,       // the standard input named twice
  kSetAndSwept,              // subject: the input both set and swept
  kVoltageAlone,             // subject: the voltage given ("U1"); the other is missing
  // Pg set or swept where the windings state their currents, from which it follows. Subject: the
  // windings' overall power ("120.89", V*A) that a set Pg disagrees with; "rectified" where a
  // rectifier's V*A follows only from the design; "swept" for a sweep of Pg.
  kPowerFromWindings,
  kSearchNeedsVoltages,      // subject: the search that designs the windings as built
  kFrontWithSweep,           // a front along a sweep
  kFrontByLegacy,            // a front asked of a list that holds the legacy search
  kRequirementsNeedSearch,   // requirements, and a search of the list that takes none
  kCandidatesNeedCores,      // candidates without catalogue cores
  kCoresNeedVoltages,        // catalogue cores without voltages
  kFrontWithCores,           // a front on catalogue cores
  kCoresWithSearch,          // a search asked on catalogue cores, which are designed as built
  kNoCoreOfType,             // subject: the type ("shell") that no core of the catalogues has
  kNeedsCurve,               // subject: a required figure that needs a magnetising curve (I0)
  kNoDesigns,                // a list of the run is empty
  kTooManyDesigns,           // more than kMaxDesigns designs
  kChartNeedsSweepOrFront,   // a chart of a run that is neither one sweep nor a front
  kCoreChartNeedsOneDesign,  // a chart of catalogue cores of more than one design
  kPlotTooMany,              // more than two quantities on a chart
  kPlotNotNumeric,           // subject: a chart's quantity that is no numeric field
  kPlotNeedsVoltages,        // subject: a chart's figure of the windings, in a run without them
  kPlotTwice,                // subject: a chart's quantity given for both axes
};

struct RunError {
  Rule rule;
  std::string subject;  // the name the rule speaks of, where it speaks of one
};

// The broken rules of `run`, in the order a reader meets them: the lists, the inputs, the
// searches and requirements, the catalogue, the count of designs.
std::vector<RunError> Check(const Run& run);

// What a chart of the run shows: the designs along its one sweep, its trade-off fronts, or the
// cores of its one catalogue design; nothing where no chart fits.
enum class ChartKind { kNone, kSweep, kFront, kCores };
ChartKind ChartOf(const Run& run);

// The rule a chart of `run` breaks, if it breaks one.
std::optional<RunError> CheckChart(const Run& run);

// The words of kPowerFromWindings in a front-end's terms: how it sets Pg ("--set Pg"), sweeps it
// and gives the windings.
std::string PowerFromWindingsText(const std::string& subject, std::string_view set,
                                  std::string_view sweep, std::string_view windings);

// Whether the run gives both voltages (set or swept), so that its designs have windings.
bool HasVoltages(const Run& run);

}  // namespace trafo::run
