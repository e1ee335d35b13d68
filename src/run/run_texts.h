// The texts of a run that are read once the rest of it is known: the requirements and a front,
// whose names depend on whether the run has voltages, and the material and the catalogues' cores,
// read from their tables. Every front-end gathers them in its own way and reads them here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace trafo::run {

struct RunTexts {
  std::vector<std::string> require;        // NAME<=VALUE or NAME>=VALUE each
  std::optional<std::string> front;        // NAME or NAME:COUNT
  std::string material;                    // a material's name; empty: the problem's own figures
  std::vector<std::string> materialFiles;  // the user's material tables, before the shipped one
  std::vector<std::string> cores;          // catalogues by name (ei, toroid) or CSV file
};

// How a front-end names the inputs its messages point to.
struct RunTerms {
  RequirementTerms requirement;
  std::string_view material;  // the input of the material's name
};

// Reads the texts into `run`, whose voltages are already set or swept. Throws UsageError, the
// message naming the inputs by `terms`; a table that cannot be read is a UsageError with the
// table's own message.
void ReadRunTexts(const RunTexts& texts, Run& run, const RunTerms& terms);

}  // namespace trafo::run
