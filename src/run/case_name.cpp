#include "run/case_name.h"

#include "run/input_names.h"
#include "run/search_methods.h"
#include "run/table_fields.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {

CaseParts PartsOf(const DesignCase& c) {
  CaseParts parts;
  parts.file = &c.data->name;
  parts.type = c.problem.type;
  parts.criterion = c.problem.criterion;
  parts.swept = &c.swept;
  return parts;
}

std::string CaseName(const CaseParts& parts, const CaseStyle& style) {
  std::string name;
  // A problem given by value may have no file name (the Python module's): no separator then.
  const bool named = parts.file && !parts.file->empty();
  if (named) {
    const std::string& file = *parts.file;
    name = style.file == FileForm::kAsGiven                   ? file
           : style.file == FileForm::kReadable && file == "-" ? std::string("standard input")
                                                              : Escaped(file);
  }
  // What follows the file, or the space between two other parts.
  bool first = true;
  const auto part = [&](std::string_view text) {
    if (!first || named) name.append(first ? style.afterFile : style.between);
    first = false;
    name.append(text);
  };
  if (parts.type) part(TypeName(*parts.type));
  if (parts.criterion) part(CriterionName(*parts.criterion));
  if (parts.search) part(parts.search->name);
  if (parts.swept) {
    for (const SweptValue& s : *parts.swept) {
      part(std::string(InputNameOf(s.input).name) + "=" + Shortest(s.value));
    }
  }
  return name;
}

std::string DesignTitle(const Outcome& outcome) {
  std::string title = CaseName(PartsOf(outcome.c), {FileForm::kEscaped, ": ", ", "});
  if (!outcome.limit.empty()) title += ", " + outcome.limit;
  return title;
}

}  // namespace trafo::run
