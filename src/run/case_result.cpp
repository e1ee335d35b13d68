#include "run/case_result.h"

#include <cstdio>

#include "optim/design_transformer.h"
#include "run/case_name.h"
#include "run/catalogue_run.h"
#include "run/front_rows.h"
#include "run/requirements.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {
namespace {

// A power as a note writes it, to six figures.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A design under requirements that none of the points found meets is said so, with how far it
// misses them.
void NoteBrokenRequirements(const Outcome& outcome, std::vector<std::string>& notes) {
  if (!outcome.constrained || outcome.constrained->constraintsMet) return;
  char sum[32];
  std::snprintf(sum, sizeof sum, "%.4g", outcome.constrained->violation);
  if (!outcome.unbuilt.empty()) {
    notes.push_back(DesignTitle(outcome) + ": no buildable design found (" + outcome.unbuilt +
                    "); the one given misses least (sum of relative violations " + sum + ")");
    return;
  }
  notes.push_back(DesignTitle(outcome) + ": no design found meets " +
                  Escaped(RequirementsText(outcome.c.requirements)) +
                  "; the one given misses them least (sum of relative violations " + sum + ")");
}

// The front of the case, with the legacy design of the same problem beside it where it has one.
CaseResult FrontOf(const Run& run, DesignCase c) {
  CaseResult result;
  result.front = true;
  if (!c.data->readStop) {
    try {
      Outcome legacy;
      legacy.design = DesignTransformer(c.problem, *c.cancel);
      legacy.c = c;
      result.legacy = std::move(legacy);
    } catch (const RuntimeStop&) {
      // The legacy design has no mark where it stops; the front stands on its own.
    }
  }
  FrontRows rows = FrontRowsOf(std::move(c), *run.front);
  if (rows.stopped) result.legacy.reset();
  result.outcomes = std::move(rows.outcomes);
  result.frontValues = std::move(rows.values);
  result.notes.push_back(std::move(rows.note));
  return result;
}

}  // namespace

CaseResult ComputeCase(const Plan& plan, long long index) {
  const Run& run = *plan.run;
  CaseResult result;
  DesignCase c = CaseAt(plan, index);
  std::string power;
  if (c.voltages && StatesCurrents(*c.voltages) && !c.data->readStop) {
    power = CaseName(PartsOf(c), {}) + ": Pg is the overall power of the windings, " +
            Figure(c.problem.params.Pg.value) + " V·A, in place of the data file's " +
            Figure(c.data->problem.params.Pg.value);
  }
  if (run.front) {
    result = FrontOf(run, std::move(c));
  } else if (!run.cores.empty()) {
    result = CoreChoiceCase(std::move(c), run);
  } else {
    result.outcomes.push_back(Compute(std::move(c)));
    NoteBrokenRequirements(result.outcomes.back(), result.notes);
  }
  if (!power.empty()) result.notes.insert(result.notes.begin(), std::move(power));
  result.index = index;
  return result;
}

}  // namespace trafo::run
