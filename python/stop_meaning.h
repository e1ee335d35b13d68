// What a run-time stop means, in a few words of English, for the exceptions of the module.
#pragma once

#include <string>

namespace trafo::python {

// "division by zero" for 200, the system's message for a system error number, and so on.
std::string StopMeaning(int code);

}  // namespace trafo::python
