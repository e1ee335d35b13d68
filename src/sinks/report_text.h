// The report format: trafo's 19-line report of each design, or its stop line.
#pragma once

#include <string>

#include "run/design_plan.h"
#include "text/charset.h"

namespace trafo::sinks {

using run::Outcome;

// The report of the design in code page 866 with CR LF, exactly as trafo writes its report file,
// or the stop line "Runtime error NNN at XXXX:YYYY." with CR LF.
std::string Cp866Report(const Outcome& outcome);

// The report as trafo-batch writes it in the terminal's character set, still in code page 866
// with CR LF: Cp866Report, then the warnings the dialogue shows about the design, if any, then
// the windings where the design has voltages.
std::string LocaleReportCp866(const Outcome& outcome);

// Text in code page 866 with CR LF, turned into a character set with LF line ends.
struct LocaleText {
  const Cp866Conversion* conversion = nullptr;
};
std::string Converted(const LocaleText& locale, const std::string& cp866);

}  // namespace trafo::sinks
