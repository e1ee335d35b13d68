// The plain line that tells what a run-time stop was about.
//
// The stop message on the standard output ("Runtime error NNN at FFFF:LLLL.") stays as it is;
// beside it the standard error gets one line in Russian, in the terminal's character set:
// "trafo: " and what happened, with the file name as typed and the system's own message where
// the system reported the fault.
#pragma once

#include <string>

#include "support/stop.h"
#include "terminal/console.h"

namespace trafo {

// The line for `stop`, its line end included. The Russian texts are turned into the terminal's
// set by the console's conversion, or by one of its own when the console never opened.
std::string ExplainStop(const RuntimeStop& stop, const Console& con);

}  // namespace trafo
