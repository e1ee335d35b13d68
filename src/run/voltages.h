// The voltages of the windings: a text U1:U2, or U1 and U2 set or swept as any input.
#pragma once

#include <string>

#include "run/run.h"

namespace trafo::run {

// The primary and secondary rms voltage of a design's windings, V.
struct Voltages {
  double U1 = 0;
  double U2 = 0;
};

// U1:U2: sets U1 and U2 as two settings would. Throws UsageError, naming `what` (how the
// front-end names the input), for a text that is not two numbers joined by a colon.
void SetVoltages(Run& run, const std::string& what, const std::string& text);

}  // namespace trafo::run
