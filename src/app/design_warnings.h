// The warnings of the closing screen: a design that breaks the allowed overheat, or that lies on
// a bound of the search box, ends like any other; the terminal alone tells the user, so that the
// data or the box can be changed. The report and the exit status stay as they are.
#pragma once

#include "model/records.h"
#include "optim/design_transformer.h"
#include "terminal/console.h"

namespace trafo {

// Writes the warnings that apply to `design` of `problem`, each on lines of its own; nothing when
// the overheat is met and no design variable lies on a bound. For a toroid, z is no variable of
// the model, and a variable whose two bounds are equal was fixed on purpose: neither is named.
void WarnAboutDesign(Console& con, const Problem& problem, const Design& design);

}  // namespace trafo
