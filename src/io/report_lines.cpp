#include "io/report_lines.h"

namespace trafo {

// Each part is its own write, so that a report to the standard output goes out as the dialogue
// has always written it. A stop names the caller's line.

void WriteLine(TextOut& out, std::string_view text, Where where) {
  WriteText(out, text, where);
  EndLine(out, where);
}

void WriteValueLine(TextOut& out, std::string_view label, Real value, std::string_view unit,
                    Where where) {
  WriteText(out, label, where);
  WriteFixed(out, value, 10, 7, where);
  WriteText(out, unit, where);
  EndLine(out, where);
}

void WriteCountLine(TextOut& out, std::string_view label, Real count, Where where) {
  WriteText(out, label, where);
  WriteFixed(out, count, 10, 0, where);
  EndLine(out, where);
}

}  // namespace trafo
