// The program's whole outer flow: set-up, the questions, the data from the keyboard or a data
// file, the report file, the computation, the report and the closing messages.
#pragma once

#include "terminal/console.h"

namespace trafo {

// Runs one design from the first question to the last key press. Every fault leaves it as a
// RuntimeStop, a break as a BreakRequest; a normal return means exit status 0.
void RunDialogue(Console& con);

}  // namespace trafo
