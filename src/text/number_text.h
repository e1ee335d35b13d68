// Number tokens and the written forms of a Real.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/real.h"

namespace trafo {

// The value of one number token: an optional sign; digits with an optional point and further
// digits, or a point and digits; then optionally E or e, a sign and the written exponent (-63 to
// 63). Nothing when the token is not of that form in full or its value lies above MaxReal; a value
// below MinReal is 0, never -0.
std::optional<double> ParseNumberToken(std::string_view token);

// The value of a number given whole as text (a value of trafo-batch's command line, a
// requirement's bound, a sweep string of the Python module): exactly one token of the form above,
// at most 64 characters, nothing before or after it, and at least one digit before any exponent.
// "." and "-.", which a data file reads as 0 as trafo always has, are no number here: a user who
// types them has left the number out. Nothing when the text is not such a number.
std::optional<double> ParseNumberText(std::string_view text);

// Fixed notation, right-aligned in `width`, `decimals` digits after the point (above 11 counts as
// 11); rounded half up on the exact decimal value, at most 11 significant digits, later digit
// positions written as 0; a value that needs more room than `width` is written in full.
std::string FormatFixed(Real value, int width, int decimals);
// Scientific notation " d.dddE+XX" with width-6 significant digits (2 to 11), half up, a carry
// out of all nines moving into the exponent; width 17 gives exactly 17 characters.
std::string FormatScientific(Real value, int width);

// The shortest text that reads back to the same double, as the tables write their numbers.
std::string Shortest(double value);

}  // namespace trafo
