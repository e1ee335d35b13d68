// The text outputs of a run: a CSV table, a JSON array and the report, each written piece by
// piece through the front-end's writer (a file, the standard output, a page's download).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "run/execute.h"
#include "sinks/report_text.h"

namespace trafo::sinks {

// Writes a piece of an output; it may throw, which ends the run.
using WriteText = std::function<void(std::string_view)>;

// The header line, then a line of each row.
class CsvSink : public run::Sink {
 public:
  explicit CsvSink(WriteText write) : write_(std::move(write)) {}
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;

 private:
  WriteText write_;
};

// An array of one object per row, a line each.
class JsonSink : public run::Sink {
 public:
  explicit JsonSink(WriteText write) : write_(std::move(write)) {}
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;
  void End(const run::Summary& summary) override;

 private:
  WriteText write_;
  long long rows_ = 0;
};

// trafo's report of each row, each under its title where the run has several designs: in code
// page 866 with CR LF exactly as trafo writes it (without the windings), or converted by `locale`
// with the dialogue's warnings and the windings.
class ReportSink : public run::Sink {
 public:
  ReportSink(WriteText write, bool cp866, const LocaleText& locale)
      : write_(std::move(write)), cp866_(cp866), locale_(locale) {}
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;

 private:
  WriteText write_;
  bool cp866_;
  LocaleText locale_;
  bool several_ = false;
};

}  // namespace trafo::sinks
