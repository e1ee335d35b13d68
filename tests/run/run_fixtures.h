// Runs of the sample problem that the engine's tests design.
#pragma once

#include <string>
#include <vector>

#include "run/run.h"
#include "run/run_texts.h"

namespace trafo::run::testing {

// samples/data.txt of this checkout.
std::string SampleDataFile();

// One legacy design, shell-type for least mass, of the sample problem given by value as "sample".
Run OneDesign();

// The sweep `input` over `values`.
Sweep Swept(const char* input, std::vector<double> values);

// The texts of a front ("kpd:6"), a requirement ("kpd>=0.5"), and a material with a catalogue of
// cores (shipped or a file), read into `run` as a front-end reads them.
void AddFront(Run& run, const std::string& text);
void AddRequirement(Run& run, const std::string& text);
void AddCatalogue(Run& run, const std::string& material, const std::string& cores);

}  // namespace trafo::run::testing
