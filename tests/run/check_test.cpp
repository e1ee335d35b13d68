// The rules of a run, which every front-end words in its own terms: each run of the table breaks
// the rules listed, in the order a reader meets them, and a sound run breaks none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "io/catalogue_tables.h"
#include "run/check.h"
#include "run/input_names.h"
#include "tests/run/run_fixtures.h"

namespace trafo::run::testing {
namespace {

using Broken = std::vector<std::pair<Rule, std::string>>;

Broken BrokenRules(const Run& run) {
  Broken broken;
  for (const RunError& error : Check(run)) broken.emplace_back(error.rule, error.subject);
  return broken;
}

void Use(Run& run, const char* search) {
  run.searches = {FindSearchMethod(search)};
  run.searchGiven = true;
}

void SetVoltage(Run& run, const char* name, double value) {
  run.settings.push_back({*FindInput(name), value});
}

struct CheckCase {
  const char* what;
  std::function<void(Run&)> change;  // of OneDesign()
  Broken broken;
};

// The table of runs, made where `Run` names the run's record (in a test's body it is gtest's).
std::vector<CheckCase> CheckCases() {
  static const std::vector<CatalogueCore> ei = LoadCores("ei");
  return {
      {"a sound run", [](Run&) {}, {}},
      {"no type", [](Run& r) { r.types.clear(); }, {{Rule::kNoType, ""}}},
      {"no type and no criterion",
       [](Run& r) {
         r.types.clear();
         r.criteria.clear();
       },
       {{Rule::kNoType, ""}, {Rule::kNoCriterion, ""}}},
      {"U1 alone", [](Run& r) { SetVoltage(r, "U1", 230); }, {{Rule::kVoltageAlone, "U1"}}},
      {"U2 swept alone",
       [](Run& r) {
         r.sweeps = {Swept("U2", {12, 24})};
       },
       {{Rule::kVoltageAlone, "U2"}}},
      {"both voltages", [](Run& r) { SetVoltages(r, "voltages", "230:12"); }, {}},
      {"the built search without voltages",
       [](Run& r) { Use(r, "built"); },
       {{Rule::kSearchNeedsVoltages, "built"}}},
      {"the built search with voltages",
       [](Run& r) {
         Use(r, "built");
         SetVoltages(r, "voltages", "230:12");
       },
       {}},
      {"a front along a sweep",
       [](Run& r) {
         AddFront(r, "kpd");
         r.sweeps = {Swept("F", {50, 400})};
       },
       {{Rule::kFrontWithSweep, ""}}},
      {"a front by the legacy search asked for",
       [](Run& r) {
         AddFront(r, "kpd");
         r.searchGiven = true;
       },
       {{Rule::kFrontByLegacy, ""}}},
      {"a front by the legacy search by default", [](Run& r) { AddFront(r, "kpd"); }, {}},
      {"requirements with the legacy search",
       [](Run& r) { AddRequirement(r, "kpd>=0.5"); },
       {{Rule::kRequirementsNeedSearch, ""}}},
      {"requirements with the thorough search",
       [](Run& r) {
         Use(r, "thorough");
         AddRequirement(r, "kpd>=0.5");
       },
       {}},
      {"cores without voltages", [](Run& r) { r.cores = ei; }, {{Rule::kCoresNeedVoltages, ""}}},
      {"cores with voltages",
       [](Run& r) {
         r.cores = ei;
         SetVoltages(r, "voltages", "230:12");
       },
       {}},
      {"toroids on EI cores",
       [](Run& r) {
         r.cores = ei;
         SetVoltages(r, "voltages", "230:12");
         r.types = {TransformerType::kToroidal};
       },
       {{Rule::kNoCoreOfType, "toroid"}}},
      // A figure of the magnetising curve can be required of a material that has one.
      {"the no-load current required without a curve",
       [](Run& r) {
         SetVoltages(r, "voltages", "230:12");
         Use(r, "thorough");
         r.requirements.push_back(
             ReadRequirement("I0_high<=0.1", WoundQuantityTable(PlainWindings(230, 12), r.winding), {}));
       },
       {{Rule::kNeedsCurve, "I0_high"}}},
      {"the no-load current required with a curve",
       [](Run& r) {
         SetVoltages(r, "voltages", "230:12");
         Use(r, "thorough");
         r.winding.curve = {{1, 100}, {1.5, 1000}};
         r.requirements.push_back(
             ReadRequirement("I0_high<=0.1", WoundQuantityTable(PlainWindings(230, 12), r.winding), {}));
       },
       {}},
      {"candidates without cores",
       [](Run& r) { r.candidates = 2; },
       {{Rule::kCandidatesNeedCores, ""}}},
      {"an empty sweep", [](Run& r) { r.sweeps = {Swept("F", {})}; }, {{Rule::kNoDesigns, ""}}},
      {"too many designs",
       [](Run& r) {
         Sweep many = Swept("F", {});
         many.from = 50;
         many.to = 400;
         many.count = 100'000;
         r.sweeps = {many, many};
         r.sweeps[1].input = *FindInput("R");
       },
       {{Rule::kTooManyDesigns, std::to_string(kMaxDesigns)}}},
      {"as many designs as allowed",
       [](Run& r) {
         Sweep many = Swept("F", {});
         many.from = 50;
         many.to = 400;
         many.count = kMaxDesigns;
         r.sweeps = {many};
       },
       {}},
  };
}

TEST(Check, EachRunBreaksItsRules) {
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.what);
    run::Run run = OneDesign();
    c.change(run);
    EXPECT_EQ(BrokenRules(run), c.broken);
  }
}

}  // namespace
}  // namespace trafo::run::testing
