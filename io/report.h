// The design report: two heading lines and seventeen labelled values, in code page 866.
#pragma once

#include "model/records.h"
#include "support/text_io.h"

namespace trafo {

// Evaluates the model at v, so that every line describes the design v, and writes the report.
// Leaves run.q describing v, with kpd turned into per cent.
void WriteReport(RunState& run, TextOut& report, DesignVector v);

}  // namespace trafo
