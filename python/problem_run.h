// The one way the module's design, sweep and pareto make a run of the engine: the keywords of the
// call, checked by the package, read into a run::Run with the engine's own readers and rules.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "problem_values.h"
#include "run/run.h"
#include "run/run_texts.h"
#include "support/cancel_token.h"

namespace trafo::python {

// The values of a sweep: a list of numbers, or a text as --sweep takes it, whose values are made
// one at a time as the designs need them, as trafo-batch makes them.
using SweepGiven = std::variant<std::vector<double>, std::string>;

// A call's keywords as the package hands them over: names already matched, numbers checked.
struct RunKeywords {
  std::vector<std::pair<ProblemValues, std::string>> problems;  // values and data file's name
  std::vector<int> types;                                       // TransformerType
  std::vector<int> criteria;                                    // Criterion
  std::string search = "legacy";
  std::vector<std::pair<int, SweepGiven>> sweeps;  // input and its values
  std::vector<std::pair<int, double>> settings;    // the voltages (input, value)
  // Or the windings as the text U1:W[,W...]; the voltage inputs listed after it are left to
  // their sweeps (the text holds a stand-in for them).
  std::optional<std::string> windings;
  std::vector<int> sweptVoltages;
  std::vector<std::string> require;
  std::optional<std::string> front;                   // NAME:COUNT
  std::vector<std::pair<std::string, double>> build;  // the build's allowances by name
  // Settings of the engine's table (run::TextSettings) by name, as text: thermal, candidates ...
  std::vector<std::pair<std::string, std::string>> texts;
  // A material by name (of the shipped tables), or by its figures: P1 ... Kc and b_max.
  std::string material;
  std::optional<std::map<std::string, double>> materialFigures;
  // With the figures: the material's magnetising curve, points (B, H); empty where it has none.
  std::vector<std::pair<double, double>> materialCurve;
  std::vector<std::string> cores;  // catalogues by name or CSV file
  int jobs = 1;
};

// One run of the engine with the token that a KeyboardInterrupt of the call sets. The run's rows
// point into it, so it lives as long as they do.
struct ProblemRun {
  run::Run record;
  CancelToken cancel;
};

// The run of the keywords, read and checked as trafo-batch reads and checks its command line;
// a keyword the engine refuses is a ValueError in the module's words.
std::unique_ptr<ProblemRun> BuildRun(const RunKeywords& keywords);

}  // namespace trafo::python
