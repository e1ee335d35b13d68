// The command line of trafo-batch: what to design and how to write it.
#pragma once

#include <string>
#include <vector>

#include "batch/search_methods.h"
#include "model/records.h"

namespace trafo::batch {

enum class Format { kReport, kCsv, kJson };

// --set NAME=VALUE: input `input` (an index of kInputNames) takes `value` in every data file.
struct Override {
  int input = 0;
  double value = 0;
};

// --sweep: input `input` takes each of `values` in turn.
struct Sweep {
  int input = 0;
  std::vector<double> values;
};

struct BatchOptions {
  std::vector<std::string> files;  // "-" is the standard input
  std::vector<TransformerType> types;
  std::vector<Criterion> criteria;
  std::vector<Override> overrides;  // one per name, the last given
  std::vector<Sweep> sweeps;        // the first varies slowest
  Format format = Format::kReport;
  bool cp866 = false;  // the report in code page 866 with CR LF, as trafo writes it
  const SearchMethod* search = nullptr;
  std::string output;  // empty: the standard output
  std::string plot;    // empty: no chart
  int jobs = 1;
  bool help = false;
  bool version = false;
};

// A command line that cannot be carried out; `message` is one line without the program's name.
struct UsageError {
  std::string message;
};

// The options of `args` (the arguments after the program's name). Throws UsageError.
BatchOptions ParseCommandLine(const std::vector<std::string>& args);

// The values of a sweep's text, FROM:TO:COUNT or V1,V2,...; throws UsageError naming `name`.
std::vector<double> SweepValues(const std::string& name, const std::string& text);

// The processors this process may run on.
int ProcessorCount();

// The text of --help.
std::string HelpText();

}  // namespace trafo::batch
