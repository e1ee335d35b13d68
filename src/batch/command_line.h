// The command line of trafo-batch: what to design and how to write it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/check.h"
#include "run/run.h"
#include "run/run_texts.h"
#include "sinks/chart_sink.h"
#include "sinks/output_formats.h"

namespace trafo::batch {

// The command line speaks in the engine's terms.
using namespace trafo::run;

// What the command line asks: the run, and how and where it is shown.
struct BatchRequest {
  Run run;
  // The output's format, the report in code page 866 (report866) with --encoding cp866.
  const sinks::OutputFormat* format = sinks::FindOutputFormat("report");
  std::string output;         // empty: the standard output
  std::string plot;           // empty: no chart
  sinks::ChartRequest chart;  // --plot-y and --plot-log
  bool help = false;
  bool version = false;
};

// The request of `args` (the arguments after the program's name). Throws UsageError, whose
// message writes the user's text with its control characters escaped.
BatchRequest ParseCommandLine(const std::vector<std::string>& args);

// A broken rule of the run, in the command line's words.
std::string RuleMessage(const RunError& error);

// The request as it is being taken: the texts read once the rest is known, and --encoding, which
// waits until the format is known.
struct TakenOptions {
  BatchRequest request;
  RunTexts texts;
  std::string encoding;
};

// One option of the command line: how it is written, what it does, and its lines in --help.
struct OptionForm {
  std::string_view longName;
  char shortName;  // 0: none
  bool takesValue;
  std::string_view help;  // its lines of --help, each ending in a newline (but where helpTail
                          // ends them)
  // Takes the value into the options; `shown` is the option as the user wrote it (--name, -x).
  void (*apply)(const std::string& shown, const std::string& value, TakenOptions& taken);
  std::string (*helpTail)() = nullptr;  // help lines made from other tables, if any
  // An option whose value may be left out (takesValue false): the value given after "=", or the
  // next argument where this says it is one.
  bool (*optionalValue)(std::string_view next) = nullptr;
};

// Every option, in the order of --help.
std::span<const OptionForm> OptionTable();

// The text of --help.
std::string HelpText();

}  // namespace trafo::batch
