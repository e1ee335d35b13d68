#include "sinks/page_sink.h"

#include "io/design_warnings.h"
#include "io/winding_report.h"
#include "run/case_name.h"
#include "run/run_notes.h"
#include "sinks/report_text.h"
#include "sinks/table_text.h"

namespace trafo::sinks {
namespace {

ShownDesign ShownOf(const Outcome& outcome, bool several) {
  ShownDesign s;
  s.title = several ? run::DesignTitle(outcome) : "";
  s.fieldNames = run::FieldNames(run::SecondaryCount(outcome));
  for (const run::FieldValue& v : run::FieldValues(outcome)) s.fieldTexts.push_back(FieldText(v));
  if (outcome.stop) {
    s.stop = outcome.stop->code;
    s.stopLine = run::NoteOf(outcome).stopLine;
    return s;
  }
  if (!outcome.design) return s;
  s.reportCp866 = Cp866Report(outcome);
  s.warningsCp866 = DesignWarnings(outcome.c.problem, *outcome.design);
  if (outcome.windings) s.windingsCp866 = WindingReport(*outcome.windings);
  return s;
}

}  // namespace

void PageSink::Begin(const run::Plan& plan) {
  several_ = plan.count > 1 || plan.run->front;
}

void PageSink::Take(const run::CaseResult& result) {
  for (const Outcome& outcome : result.outcomes) {
    if (shown_.size() < limit_) shown_.push_back(ShownOf(outcome, several_));
  }
}

}  // namespace trafo::sinks
