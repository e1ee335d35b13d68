// The code of the run-time stop that a piece of code raises, for the tables of the tests.
#pragma once

#include <utility>

#include "support/stop.h"

namespace trafo {

// The stop's code, 0 when f runs through without a stop.
template <class F>
int StopCode(F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

}  // namespace trafo
