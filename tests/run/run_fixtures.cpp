#include "tests/run/run_fixtures.h"

#include <stdexcept>

#include "run/input_names.h"
#include "samples/sample_problems.h"

namespace trafo::run::testing {

std::string SampleDataFile() {
  return TRAFO_SOURCE_DIR "/samples/data.txt";
}

Run OneDesign() {
  Run run;
  run.problems.push_back({"sample", samples::SampleProblem(TransformerType::kShell)});
  run.types = {TransformerType::kShell};
  run.criteria = {Criterion::kMass};
  run.searches = {FindSearchMethod("legacy")};
  return run;
}

Sweep Swept(const char* input, std::vector<double> values) {
  const std::optional<int> index = FindInput(input);
  if (!index) throw std::invalid_argument(std::string("no input ") + input);
  Sweep sweep;
  sweep.input = *index;
  sweep.listed = std::move(values);
  return sweep;
}

namespace {

void ReadTexts(Run& run, const RunTexts& texts) {
  static constexpr RunTerms kTerms{{"require", "front", "voltages", false}, "material"};
  ReadRunTexts(texts, run, kTerms);
}

}  // namespace

void AddFront(Run& run, const std::string& text) {
  RunTexts texts;
  texts.front = text;
  ReadTexts(run, texts);
}

void AddRequirement(Run& run, const std::string& text) {
  RunTexts texts;
  texts.require = {text};
  ReadTexts(run, texts);
}

void AddCatalogue(Run& run, const std::string& material, const std::string& cores) {
  RunTexts texts;
  texts.material = material;
  texts.cores = {cores};
  ReadTexts(run, texts);
}

}  // namespace trafo::run::testing
