#include "run/catalogue_run.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "model/laws.h"
#include "optim/built_search.h"
#include "run/case_name.h"
#include "run/design_windings.h"
#include "run/table_fields.h"
#include "text/escaped.h"

namespace trafo::run {
namespace {

std::string Figure(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string CaseLabel(const DesignCase& c) {
  CaseParts parts = PartsOf(c);
  parts.swept = nullptr;
  return CaseName(parts, {FileForm::kEscaped, " ", " "});
}

// The free design of the box as built, by the built search under the same requirements as the
// cores.
std::string FreeComparison(const DesignCase& c, const CoreDesign& chosen) {
  const SearchMethod* method = FindSearchMethod("built");
  try {
    const BuiltDesign built = DesignBuilt(c.problem, c.requirements,
                                          {*c.voltages, c.winding}, *c.cancel);
    const Design& free = built.constrained.design;
    const Windings w = WindingsOf(free, c.problem, *c.voltages, c.winding);
    const bool mass = c.problem.criterion == Criterion::kMass;
    // As the cores are scored: kg, or cm3 (dm3 times 1000).
    const Real measure =
        CriterionMeasure(c.problem.params, c.problem.criterion, w.gk_built, free.q.gc);
    const double value = mass ? measure.value : (measure * 1000).value;
    return CaseLabel(c) + ": " + chosen.core->name + " has " + Figure(chosen.score / value, 2) +
           " times the " + (mass ? "mass" : "volume") + " of the free design of the " +
           std::string(method->name) + " search (" + Figure(chosen.score, 3) + " against " +
           Figure(value, 3) + (mass ? " kg" : " cm3") + " as built" +
           (c.requirements.empty()             ? ""
            : built.constrained.constraintsMet ? ", both meeting the requirements"
                                               : "; the free design misses the requirements") +
           ")";
  } catch (const RuntimeStop& stop) {
    return CaseLabel(c) + ": the free design of the " + std::string(method->name) +
           " search stops with code " + std::to_string(stop.code);
  }
}

}  // namespace

CaseResult CoreChoiceCase(DesignCase c, const Run& o) {
  CaseResult result;
  Outcome first = Compute(c);
  if (!first.choice) {  // the data file's stop, or the choice's
    result.outcomes.push_back(std::move(first));
    return result;
  }
  const std::shared_ptr<const CoreChoice> choice = first.choice;
  const std::vector<CoreDesign>& cores = choice->cores;
  if (choice->best < 0) {
    // None holds: the largest core's design, and why it fails.
    result.outcomes.push_back(std::move(first));
    result.notes.push_back(CaseLabel(c) + ": no core of the catalogues holds; the largest, " +
                           cores.back().core->name + ", " + FailureText(cores.back()));
    return result;
  }
  const CoreDesign& best = cores[static_cast<std::size_t>(choice->best)];
  result.outcomes.push_back(std::move(first));
  for (std::size_t k = 1; k < choice->ranking.size() && k <= std::size_t(o.candidates); ++k) {
    result.outcomes.push_back(RowOnCore(c, choice, choice->ranking[k]));
  }
  // The smaller cores that fail, the nearest first: without candidates the next smaller only.
  for (int k = choice->best; k-- > 0;) {
    const CoreDesign& d = cores[static_cast<std::size_t>(k)];
    if (d.holds) continue;
    result.notes.push_back(CaseLabel(c) + ": " + d.core->name + " (smaller than " +
                           best.core->name + ") does not hold: " + FailureText(d));
    if (o.candidates == 0) break;
  }
  result.notes.push_back(FreeComparison(c, best));
  return result;
}

}  // namespace trafo::run
