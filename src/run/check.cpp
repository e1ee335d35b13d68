#include "run/check.h"

#include <algorithm>
#include <cmath>

#include "model/windings.h"
#include "text/number_text.h"

#include "run/input_names.h"
#include "run/table_fields.h"

namespace trafo::run {
namespace {

bool Given(const Run& run, int input) {
  return std::ranges::any_of(run.settings,
                             [input](const Override& s) { return s.input == input; }) ||
         std::ranges::any_of(run.sweeps, [input](const Sweep& s) { return s.input == input; });
}

void CheckLists(const Run& run, std::vector<RunError>& errors) {
  if (run.types.empty()) errors.push_back({Rule::kNoType, ""});
  if (run.criteria.empty()) errors.push_back({Rule::kNoCriterion, ""});
  if (run.problems.empty()) errors.push_back({Rule::kNoProblem, ""});
  const auto standardInputs = std::ranges::count_if(
      run.problems, [](const ProblemSource& p) { return !p.given && p.name == "-"; });
  if (standardInputs > 1) errors.push_back({Rule::kStandardInputTwice, ""});
}

void CheckInputs(const Run& run, std::vector<RunError>& errors) {
  for (const Override& set : run.settings) {
    for (const Sweep& sweep : run.sweeps) {
      if (set.input == sweep.input) {
        errors.push_back({Rule::kSetAndSwept, std::string(InputNameOf(set.input).name)});
      }
    }
  }
  if (StatesCurrents({0, run.secondaries})) {
    const int pg = *FindInput("Pg");
    for (const Sweep& sweep : run.sweeps) {
      if (sweep.input == pg) errors.push_back({Rule::kPowerFromWindings, "swept"});
    }
    for (const Override& set : run.settings) {
      if (set.input != pg) continue;
      const bool rectified = std::ranges::any_of(
          run.secondaries, [](const SecondaryWinding& s) { return s.Rectified(); });
      if (rectified) {
        errors.push_back({Rule::kPowerFromWindings, "rectified"});
        continue;
      }
      // An ac list's power needs nothing of the problem; a Pg rounded as it is printed agrees.
      double U1 = 1;
      for (const Override& u : run.settings) U1 = u.input == kU1Input ? u.value : U1;
      const double overall = OverallPower(Problem{}, {U1, run.secondaries}, run.winding).value;
      if (std::fabs(set.value - overall) > 1e-3 * overall) {
        errors.push_back({Rule::kPowerFromWindings, Shortest(overall)});
      }
    }
  }
  const bool u1 = Given(run, kU1Input);
  if (u1 != Given(run, kU2Input)) {
    errors.push_back(
        {Rule::kVoltageAlone, std::string(InputNameOf(u1 ? kU1Input : kU2Input).name)});
  }
}

// The thorough and built searches take requirements and draw fronts; the legacy search takes none.
void CheckSearches(const Run& run, std::vector<RunError>& errors) {
  const bool voltages = Given(run, kU1Input) || Given(run, kU2Input);
  bool legacy = false;  // a method of the list that takes no requirements
  for (const SearchMethod* method : run.searches) {
    legacy = legacy || !method->takesRequirements;
    if (method->needsVoltages && !voltages) {
      errors.push_back({Rule::kSearchNeedsVoltages, std::string(method->name)});
    }
  }
  if (run.front) {
    if (!run.sweeps.empty()) errors.push_back({Rule::kFrontWithSweep, ""});
    if (run.searchGiven && legacy) errors.push_back({Rule::kFrontByLegacy, ""});
  } else if (!run.requirements.empty() && legacy && run.cores.empty()) {
    errors.push_back({Rule::kRequirementsNeedSearch, ""});
  }
}

void CheckCores(const Run& run, std::vector<RunError>& errors) {
  if (run.cores.empty()) {
    if (run.candidates > 0) errors.push_back({Rule::kCandidatesNeedCores, ""});
    return;
  }
  if (!Given(run, kU1Input) && !Given(run, kU2Input)) {
    errors.push_back({Rule::kCoresNeedVoltages, ""});
  }
  if (run.front) errors.push_back({Rule::kFrontWithCores, ""});
  if (run.searchGiven) errors.push_back({Rule::kCoresWithSearch, ""});
  for (const TransformerType type : run.types) {
    if (std::ranges::none_of(run.cores,
                             [type](const CatalogueCore& c) { return c.sizes.type == type; })) {
      errors.push_back({Rule::kNoCoreOfType, std::string(TypeName(type))});
    }
  }
}

// A figure of the no-load or inrush current can be required only of a material whose
// magnetising curve gives it: without one every design would lack it.
void CheckCurve(const Run& run, std::vector<RunError>& errors) {
  if (!run.winding.curve.empty()) return;
  const auto needs = [](const Quantity& q) { return q.figure != nullptr && q.figure->needsCurve; };
  for (const Constraint& r : run.requirements) {
    if (needs(r.quantity)) errors.push_back({Rule::kNeedsCurve, r.quantity.name});
  }
  if (run.front && needs(run.front->quantity)) {
    errors.push_back({Rule::kNeedsCurve, run.front->quantity.name});
  }
}

}  // namespace

std::vector<RunError> Check(const Run& run) {
  std::vector<RunError> errors;
  CheckLists(run, errors);
  CheckInputs(run, errors);
  CheckSearches(run, errors);
  CheckCores(run, errors);
  CheckCurve(run, errors);
  if (errors.empty()) {
    const long long count = DesignCount(run);
    if (count == 0) errors.push_back({Rule::kNoDesigns, ""});
    if (count < 0) errors.push_back({Rule::kTooManyDesigns, std::to_string(kMaxDesigns)});
  }
  return errors;
}

ChartKind ChartOf(const Run& run) {
  if (!run.cores.empty()) return DesignCount(run) == 1 ? ChartKind::kCores : ChartKind::kNone;
  if (run.front) return ChartKind::kFront;
  return run.sweeps.size() == 1 ? ChartKind::kSweep : ChartKind::kNone;
}

std::optional<RunError> CheckChart(const Run& run) {
  if (ChartOf(run) != ChartKind::kNone) return std::nullopt;
  if (!run.cores.empty()) return RunError{Rule::kCoreChartNeedsOneDesign, ""};
  return RunError{Rule::kChartNeedsSweepOrFront, ""};
}

std::string PowerFromWindingsText(const std::string& subject, std::string_view set,
                                  std::string_view sweep, std::string_view windings) {
  std::string text;
  if (subject == "swept") {
    text = std::string(sweep) + ": the overall power follows from the currents of the windings ";
    text += std::string(windings) + " states";
  } else if (subject == "rectified") {
    text = std::string(set) + ": the overall power follows from the windings of " +
           std::string(windings) + ", whose rectifiers' V·A the design works out: leave Pg out";
  } else {
    text = std::string(set) + " disagrees with the overall power of the windings of " +
           std::string(windings) + ", " + subject +
           " V·A (the mean of the primary's and the secondaries' V·A): leave Pg out or give that";
  }
  return text;
}

bool HasVoltages(const Run& run) {
  return Given(run, kU1Input) && Given(run, kU2Input);
}

}  // namespace trafo::run
