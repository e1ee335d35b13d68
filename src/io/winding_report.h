// The winding section of a design's report: what to wind, and what the transformer so wound
// loses, weighs and heats to.
#pragma once

#include <string>

#include "model/windings.h"

namespace trafo {

// The section in code page 866 with CR LF line ends, to follow the design's report lines: a
// heading, then one labelled quantity a line as the report writes them (the value right-aligned
// in 10 characters with 7 decimals, turns and strands as whole numbers; efficiency and regulation
// in per cent), and a warning line for each as-built flag that fails.
std::string WindingReport(const Windings& w);

}  // namespace trafo
