// The plain-double shell-type model behind a call, as the checked model is: the benchmark loop
// cannot inline it or hoist any part of it out of the loop.
#pragma once

#include "bench/plain_shell_model.h"
#include "model/records.h"

namespace trafo::bench {

PlainParameters PlainOf(const ParameterSet& p, Criterion criterion);

void CallPlainShellModel(const PlainParameters& p, const double v[5], double GM,
                         PlainQuantities& out);

}  // namespace trafo::bench
