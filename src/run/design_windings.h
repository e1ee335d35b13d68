// The windings of a run's designs: which designs have them, and how the report shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/windings.h"
#include "optim/constraints.h"
#include "run/run.h"

namespace trafo::run {

// The windings of a design: the primary's rms voltage and the secondaries.
using Voltages = WindingList;

// The windings of a design of the run, from the options and the values swept for it (U1 and the
// first secondary's voltage U2); nothing when the run gives no voltages.
std::optional<Voltages> CaseVoltages(const Run& options, const std::vector<SweptValue>& swept);

// What requirements and a front may name in a run: the quantities of every design,
// and with voltages (set or swept) the windings' as built too, at the voltages the designs share
// (any, for a check of the names, where a voltage is swept).
std::vector<Quantity> RequirableQuantities(const Run& options);

// The requirements of a design wound for `voltages`: those of the options, read again so that a
// figure of the windings is taken at the design's own voltages.
std::vector<Constraint> RequirementsAt(const Run& options, const std::optional<Voltages>& voltages);

// The windings of `design` of `problem` at `voltages`; a pure function, stopping as
// DesignWindings does.
Windings WindingsOf(const Design& design, const Problem& problem, const Voltages& voltages,
                    const WindingOptions& options);

}  // namespace trafo::run
