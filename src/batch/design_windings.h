// The windings of a run's designs: which designs have them, and how the report shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/design_plan.h"

namespace trafo::batch {

// The voltages of a design of the run, from the options and the values swept for it; nothing
// when the run gives none.
std::optional<Voltages> CaseVoltages(const BatchOptions& options,
                                     const std::vector<SweptValue>& swept);

// The windings of `design` of `problem` at `voltages`; a pure function, stopping as
// DesignWindings does.
Windings WindingsOf(const Design& design, const Problem& problem, const Voltages& voltages);

// The winding section that follows a design's report (code page 866, CR LF); empty for a design
// without windings.
std::string WindingSectionCp866(const Outcome& outcome);

}  // namespace trafo::batch
