// The designs of a run as a page shows them: each row's title, fields, report, windings, warnings
// or stop, for the first few rows (a page is read, the downloads carry every row).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "run/execute.h"

namespace trafo::sinks {

// One design as the page shows it.
struct ShownDesign {
  std::string title;                    // "data.txt: shell, mass, F=400"
  std::vector<std::string> fieldNames;  // CSV's names and the design's values as CSV writes them
  std::vector<std::string> fieldTexts;
  std::string reportCp866;    // trafo's report lines, empty for a stopped design
  std::string windingsCp866;  // the winding section with its warnings, where voltages are given
  std::vector<std::string> warningsCp866;  // the dialogue's warnings about the design
  int stop = 0;                            // the stop code, 0 for a finished design
  std::string stopLine;                    // what the stop means, in English
};

class PageSink : public run::Sink {
 public:
  // Keeps the first `limit` rows in `shown`.
  PageSink(std::vector<ShownDesign>& shown, std::size_t limit) : shown_(shown), limit_(limit) {}
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;

 private:
  std::vector<ShownDesign>& shown_;
  std::size_t limit_;
  bool several_ = false;  // titles name the designs where the run has several
};

}  // namespace trafo::sinks
