// The readers of a run's texts, which every front-end shares: numbers, counts and comma lists, a
// sweep, the voltages, a build setting and the thermal law as they come; then, once the rest of
// the run is known, the requirements and a front (whose names depend on whether the run has
// voltages) and the material and the catalogues' cores (read from their tables). Each reader
// throws UsageError naming the input as the front-end names it (`what`).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace trafo::run {

// The parts of a comma list, empty ones included.
std::vector<std::string> SplitCommas(const std::string& text);

// The number of `text`; throws UsageError naming `what` when it is none.
double ReadNumber(const std::string& what, const std::string& text);

// A positive whole number in decimal digits.
std::optional<long> ReadCount(std::string_view text);

// The sweep of a text FROM:TO:COUNT or V1,V2,... (its input left 0), also refused for a count
// above kMaxDesigns.
Sweep ReadSweep(const std::string& what, const std::string& text);

// U1:U2: sets U1 and U2 as two settings would; refused for a text that is not two numbers joined
// by a colon.
void SetVoltages(Run& run, const std::string& what, const std::string& text);

// Sets the build setting NAME=TEXT of `options` and returns true, or returns false where NAME is
// no build setting; refused for a value that is not sound.
bool SetBuildSetting(WindingOptions& options, const std::string& what, std::string_view name,
                     const std::string& text);

// A setting of the run that every front-end takes as one text under one name: trafo-batch's
// option --NAME TEXT, the page's field NAME, the Python module's keyword NAME=. A setting added
// here is offered by each of them.
struct TextSetting {
  std::string_view name;
  std::string_view values;   // what its text may be: "model|surface" (a choice), "1..1000"
  std::string_view caption;  // what it sets, in a few English words
  // Reads the text into the run; throws UsageError naming `what`.
  void (*read)(Run& run, const std::string& what, const std::string& text);
};

// The settings, in the order a front-end offers them.
std::span<const TextSetting> TextSettings();

// The setting of that name, or nullptr.
const TextSetting* FindTextSetting(std::string_view name);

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
