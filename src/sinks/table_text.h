// The rows of CSV (RFC 4180: CR LF line ends, fields quoted when they must be) and the objects of
// JSON, from the one field list.
#pragma once

#include <string>
#include <string_view>

#include "run/design_plan.h"
#include "run/table_fields.h"

namespace trafo::sinks {

using run::Outcome;

// A field's value as CSV writes it, before quoting: the shortest text of a number that reads
// back to it, true or false, empty where the field has no value.
std::string FieldText(const run::FieldValue& value);

// The header line of the field names of a run of that many secondaries.
std::string CsvHeader(std::size_t secondaries = 1);
// The line of one design.
std::string CsvRow(const Outcome& outcome);

// The object of one design on one line, without a separator or a line end.
std::string JsonObject(const Outcome& outcome);

// A JSON string: escapes for the quote, the backslash and control characters; bytes that are not
// UTF-8 become U+FFFD.
std::string JsonString(std::string_view bytes);

}  // namespace trafo::sinks
