// The warnings about a design: one that breaks the allowed overheat, runs outside the
// frequencies of its loss coefficient, or lies on a bound of the search box, ends like any other;
// these lines tell the user, so that the data or the box can be changed. The dialogue shows them
// on the terminal, trafo-batch after each report in the terminal's character set; the report file
// and the exit status stay as they are.
#pragma once

#include <string>
#include <vector>

#include "model/design.h"

namespace trafo {

// The warning lines of the summary of `design`, a design of `problem`, in code page 866 without
// line ends: the overheat not met, F outside Fn...Fv, the design variables on a bound of the
// box; none when nothing applies.
std::vector<std::string> DesignWarnings(const Problem& problem, const Design& design);

}  // namespace trafo
