#include "stop_meaning.h"

#include <cstring>

#include "support/stop.h"

namespace trafo::python {

std::string StopMeaning(int code) {
  switch (code) {
    case kStopPartialWrite:
      return "the system wrote fewer bytes than asked";
    case kStopBadNumber:
      return "a number cannot be read";
    case kStopDivisionByZero:
      return "division by zero (a parameter or bound that the model divides by is 0, Fv = Fn, or a "
             "value fell below the number range, about 2.9e-39, and became 0)";
    case kStopOutOfRange:
      return "a result beyond the number range (about 1.7e38), or an exponential of an argument "
             "of magnitude 88.03 or more";
    case kStopInvalidOperation:
      return "the square root of a negative number or the logarithm of a number that is not "
             "positive";
    default:
      break;
  }
  // Below the codes of the program's own faults lie the system's error numbers.
  return code > 0 && code < kStopPartialWrite ? std::strerror(code)
                                              : "stop " + std::to_string(code);
}

}  // namespace trafo::python
