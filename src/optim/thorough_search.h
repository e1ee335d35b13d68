// The thorough design method: the overheat limit as a constraint, and a search of the whole box
// that does not stall on the curved wall where the overheat reaches it.
//
// At a fixed shape (b, x, y, z) every size scales with the core section, so the criterion falls
// as j^-3/4, while the overheat has one minimum in j and rises beyond it as the winding losses
// take over: the best design of a shape lies on the wall t = t_max, or at the upper bound of j if
// that stays cool. So the method solves the wall for j (a domain step) and searches only the
// shapes: a grid of shapes over the box, then local searches by BOBYQA (M. J. D. Powell, The BOBYQA
// algorithm for bound constrained optimization without derivatives, Cambridge DAMTP 2009/NA06)
// from the best grid shapes and from the best point of the legacy design's nine pattern searches,
// which it runs first. A closing COBYLA search (Powell 1994) over the shape and j together, with
// t <= t_max as its constraint, settles designs that lie on the wall and on a bound of j at once.
// Every design point it evaluates competes for the result, so it is never worse than the legacy
// design.
#pragma once

#include "model/records.h"
#include "optim/design_transformer.h"

namespace trafo {

// The design with the least criterion among the points of the box whose overheat t does not
// exceed t_max; if no point found is that cool, the one with the least penalised value
// obj + 1e5 (t - t_max). Of two points equally good, the first one evaluated.
//
// A point where the model faults (a zero divisor, the root of a negative number, a result out of
// range) is left out of the search; the design stops with the model's RuntimeStop only if no
// point it tried could be evaluated. Fv = Fn stops with 200 before any evaluation, as in the
// legacy design. A coordinate whose bounds are crossed (Lo > Hi) is searched between the two; the
// legacy pattern searches inside see the box as given. For a toroid z enters no formula: it is
// pinned to the legacy design's z, so the result does not wander in z.
//
// A pure function, deterministic and safe to run on several threads at once. `evaluations`
// counts every model evaluation, the final one at `point` included.
Design DesignThorough(const Problem& problem);

}  // namespace trafo
