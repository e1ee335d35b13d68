// The designs of one run, in output order: each problem in the run's order,
// within it each type, then each criterion, then each search method, then each combination of the
// swept values (the first sweep varying slowest).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/windings.h"
#include "optim/built_search.h"
#include "optim/core_choice.h"
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"
#include "run/design_windings.h"
#include "run/input_names.h"
#include "run/run.h"
#include "support/stop.h"
#include "support/stop_context.h"

namespace trafo::run {

// A problem as read or given, with the material and the run's settings applied. A file that cannot
// be read keeps its stop, which every design of that file then ends with.
struct DataSet {
  std::string name;
  Problem problem;
  std::optional<RuntimeStop> readStop;
  std::optional<StopContext> readContext;  // what the reading was about when it stopped
};

struct Plan {
  const Run* run = nullptr;
  // One for each problem of the run, in its order; shared with the cases, whose rows a front-end
  // may keep after the run.
  std::vector<std::shared_ptr<const DataSet>> data;
  std::vector<const SearchMethod*> searches;  // PlannedSearches of the run
  long long count = 0;                        // designs in all
  const CancelToken* cancel = nullptr;        // the run's; never null
};

// One design to compute.
struct DesignCase {
  long long index = 0;
  std::shared_ptr<const DataSet> data;
  const SearchMethod* search = nullptr;
  const CancelToken* cancel = nullptr;    // the run's; never null
  Problem problem;                        // type, criterion and swept values filled in
  std::vector<SweptValue> swept;          // one for each sweep, in the order of the sweeps
  std::array<bool, kInputCount> known{};  // inputs whose values are known (all, unless unread)
  std::optional<Voltages> voltages;       // given: the design's windings are designed too
  WindingOptions winding;                 // how they are built and heated
  const CoreMaterial* material = nullptr;  // the run's, whose figures replace the problem's
  // The catalogues' cores the case is designed on (null for a free design), and how many of the
  // best that hold the choice keeps.
  const std::vector<CatalogueCore>* cores = nullptr;
  int keep = 1;

  // The requirements the search meets (a figure of the windings at the case's voltages).
  std::vector<Constraint> requirements;
};

// What became of a design: the design, or the stop it ended with.
struct Outcome {
  DesignCase c;
  std::optional<Design> design;
  std::optional<Windings> windings;  // of the design, at the case's voltages
  std::optional<RuntimeStop> stop;   // of the data file, the design or its windings

  // How a design under requirements meets them; the trade-off front the design is a point of
  // ("data.txt shell mass kpd") and that point's bound on the front's quantity ("kpd>=0.95").
  std::optional<ConstrainedDesign> constrained;
  std::string unbuilt;  // the built search: what its design breaks ("fit, overheat as built")
  std::string front;
  std::string limit;

  // On catalogue cores: the choice among the catalogues' cores this row comes from, and its core
  // there.
  std::shared_ptr<const CoreChoice> choice;
  int core = -1;
};

// Reads the data files (on the calling thread, in order; the standard input once) and gives each
// problem the material's figures, then the run's settings. The run has passed Check; `cancel`
// ends its designs.
Plan MakePlan(const Run& run, const CancelToken& cancel);

// The problem as the run designs it: the material's figures in place of its own, then the run's
// settings (the voltages aside, which no problem holds).
Problem ProblemOfRun(const Run& run, Problem problem);

DesignCase CaseAt(const Plan& plan, long long index);

// The row of core `core` (an index of choice->cores) of a case designed on catalogue cores: its
// design and windings as built, or for a core that gave none the stop 207.
Outcome RowOnCore(const DesignCase& c, const std::shared_ptr<const CoreChoice>& choice, int core);

// Designs the case with its search method (under its requirements, ended by the run's token), and
// its windings where it has voltages, or takes over the data file's stop. A stop of the windings is
// the design's stop.
Outcome Compute(DesignCase c);

}  // namespace trafo::run
