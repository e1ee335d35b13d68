// The number tokens of text input: their accepted form and their value.
#pragma once

#include <optional>
#include <string_view>

namespace trafo {

// The value of one number token: an optional sign; digits with an optional point and further
// digits, or a point and digits; then optionally E or e, a sign and the written exponent (-63 to
// 63). Nothing when the token is not of that form in full or its value lies above MaxReal; a value
// below MinReal is 0, never -0.
std::optional<double> ParseNumberToken(std::string_view token);

}  // namespace trafo
