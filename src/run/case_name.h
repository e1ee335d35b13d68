// The name of a design's case among several: its file, type, criterion, search and swept values,
// written one way wherever a run's outputs name a case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "run/design_plan.h"

namespace trafo::run {

// What a name holds; a part left empty is left out.
struct CaseParts {
  const std::string* file = nullptr;
  std::optional<TransformerType> type;
  std::optional<Criterion> criterion;
  const SearchMethod* search = nullptr;
  const std::vector<SweptValue>* swept = nullptr;  // "NAME=VALUE" each, U1 and U2 included
};

// How it is written: the file as given, escaped for a terminal, or escaped with "-" read as
// "standard input"; what follows the file, and what stands between the other parts.
enum class FileForm { kAsGiven, kEscaped, kReadable };
struct CaseStyle {
  FileForm file = FileForm::kEscaped;
  std::string_view afterFile = ", ";
  std::string_view between = ", ";
};

// The case's file, type, criterion and swept values (not its search: one case has one search
// in every output but the chart's lines).
CaseParts PartsOf(const DesignCase& c);

std::string CaseName(const CaseParts& parts, const CaseStyle& style);

// The line that names a design among several: "FILE: TYPE, CRITERION[, NAME=VALUE...]" and a
// front point's bound, without its line end. The file name is escaped for a terminal.
std::string DesignTitle(const Outcome& outcome);

}  // namespace trafo::run
