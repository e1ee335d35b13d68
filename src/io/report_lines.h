// The lines of a report, as trafo's report, a catalogue core's section and the winding section
// write them: code page 866 text, each line ending in CR LF.
#pragma once

#include <string_view>

#include "support/real.h"
#include "support/stop.h"
#include "text/text_out.h"

namespace trafo {

// A line of text.
void WriteLine(TextOut& out, std::string_view text, Where where = Where::current());

// A labelled value: the label, the value right-aligned in 10 characters with 7 decimals, the unit.
void WriteValueLine(TextOut& out, std::string_view label, Real value, std::string_view unit,
                    Where where = Where::current());

// A labelled whole number, right-aligned in the same 10 characters.
void WriteCountLine(TextOut& out, std::string_view label, Real count,
                    Where where = Where::current());

}  // namespace trafo
