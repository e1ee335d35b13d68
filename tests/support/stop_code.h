// The code of the run-time stop that a piece of code raises, for the tables of the tests.
#pragma once

#include "support/stop.h"

namespace trafo {

// 0 when f runs through without a stop.
template <class F>
int StopCodeOf(F&& f) {
  try {
    f();
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

}  // namespace trafo
