// The design report: two heading lines and seventeen labelled values, in code page 866.
#pragma once

#include "model/design.h"
#include "model/records.h"
#include "text/text_out.h"

namespace trafo {

// Writes the report of `design`, a design of `problem`: the heading of its type and criterion, the
// design variables and the quantities computed at them, the efficiency in per cent.
void WriteReport(const Problem& problem, const Design& design, TextOut& report);

}  // namespace trafo
