// The warnings of the closing screen: a design that breaks the allowed overheat, runs outside the
// frequencies of its loss coefficient, or lies on a bound of the search box, ends like any other;
// the terminal alone tells the user, so that the data or the box can be changed. The report and the
// exit status stay as they are.
#pragma once

#include "model/design.h"
#include "terminal/console.h"

namespace trafo {

// Writes the warnings of the summary of `design`, a design of `problem`, each on lines of its own:
// the overheat not met, F outside Fn...Fv, the design variables on a bound of the box; nothing
// when none applies.
void WarnAboutDesign(Console& con, const Problem& problem, const Design& design);

}  // namespace trafo
