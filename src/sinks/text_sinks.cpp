#include "sinks/text_sinks.h"

#include "run/case_name.h"
#include "sinks/table_text.h"

namespace trafo::sinks {

void CsvSink::Begin(const run::Plan& plan) {
  write_(CsvHeader(run::SecondaryCount(*plan.run)));
}

void CsvSink::Take(const run::CaseResult& result) {
  for (const Outcome& outcome : result.outcomes) write_(CsvRow(outcome));
}

void JsonSink::Begin(const run::Plan&) {
  write_("[\n");
}

void JsonSink::Take(const run::CaseResult& result) {
  for (const Outcome& outcome : result.outcomes) {
    write_((rows_ > 0 ? ",\n" : "") + JsonObject(outcome));
    ++rows_;
  }
}

void JsonSink::End(const run::Summary&) {
  write_("\n]\n");
}

void ReportSink::Begin(const run::Plan& plan) {
  several_ = plan.count > 1 || plan.run->front;
}

void ReportSink::Take(const run::CaseResult& result) {
  for (const Outcome& outcome : result.outcomes) {
    if (cp866_) {
      if (several_) write_(run::DesignTitle(outcome) + "\r\n");
      write_(Cp866Report(outcome));  // trafo's exact report bytes, without the windings
    } else {
      if (several_) write_(run::DesignTitle(outcome) + "\n");
      write_(Converted(locale_, LocaleReportCp866(outcome)));
    }
  }
}

}  // namespace trafo::sinks
