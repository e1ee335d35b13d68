// Running one NLopt search so that only its own ways of failing are taken as its end.
#pragma once

#include <nlopt.hpp>

#include <exception>
#include <stdexcept>
#include <vector>

namespace trafo {

// NLopt turns whatever a callback raises into a failure of the search, which would hide a fault
// that must end the design (no memory, a break). Each callback runs its body through Guarded,
// which holds such a fault and stops the search; Run raises it again after the search.
struct NloptRun {
  std::exception_ptr pending;
  nlopt::opt* running = nullptr;

  // value() or, where it raises, `failed` with the fault held and the search stopped.
  template <class Fn>
  double Guarded(Fn&& value, double failed) {
    try {
      return value();
    } catch (...) {
      if (!pending) pending = std::current_exception();
      if (running) running->force_stop();
      return failed;
    }
  }

  // Runs `search` from u and returns where it ended. Its points are what the callbacks saw, so a
  // search that ends on round-off or on its own failure (NLopt raises both as std::runtime_error)
  // ends quietly; anything else ends the caller.
  std::vector<double> Run(nlopt::opt& search, std::vector<double> u) {
    double value = 0;
    running = &search;
    try {
      search.optimize(u, value);
    } catch (const std::runtime_error&) {
    }
    running = nullptr;
    if (pending) std::rethrow_exception(pending);
    return u;
  }
};

}  // namespace trafo
