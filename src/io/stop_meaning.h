// What the codes of a run-time stop mean: one table for both programs, in trafo's Russian (code
// page 866) and in trafo-batch's English.
#pragma once

#include <string>
#include <string_view>

#include "model/records.h"
#include "support/stop.h"
#include "support/stop_context.h"

namespace trafo {

// The meaning of a code of the program's own (101, 106, 200, 205, 207); empty for another code.
std::string_view RussianStopMeaning(int code);  // code page 866

// In a few words of English: "division by zero" for 200, the system's message for a system error
// number, "run-time error NNN" for any other code.
std::string StopMeaning(int code);

// Fewer words still, for a chart's note: "division by zero", "result out of range".
std::string StopName(int code);

// The meaning of `stop` in English with what is known of its cause: the operation and the
// system's message for a file (`context`, when the stop was noted with one), the text that is no
// number, or for a division by zero in a design of `problem` (when given) the inputs that are 0,
// or else the value that fell below the number range. The file's name is not repeated.
std::string StopCause(const RuntimeStop& stop, const StopContext* context, const Problem* problem);

}  // namespace trafo
