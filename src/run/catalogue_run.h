// A design on catalogue cores: the core chosen, its rows and its lines for standard error.
#pragma once

#include "run/case_result.h"

namespace trafo::run {

// The case designed on every core of the run's catalogues: one row for the lightest (smallest)
// core that holds, with N candidates one row for each of the next N that hold; a note on the
// next smaller core that does not hold and why (every smaller one with candidates), and one
// comparing the choice with the free design of the box.
CaseResult CoreChoiceCase(DesignCase c, const Run& o);

}  // namespace trafo::run
