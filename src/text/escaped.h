// Text from the user (a file name, an option's value) shown in a message or a title line: its
// control characters written as escapes, so that none of them reaches a terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace trafo {

// Newline, carriage return and tab as \n, \r and \t, every other byte below 0x20 and DEL as \xHH;
// every other byte, UTF-8 included, passes unchanged.
std::string Escaped(std::string_view text);

// A token read from a file, which is in no known character set: its printable ASCII as it is,
// every other byte as '?'.
std::string PrintableAscii(std::string_view bytes);

}  // namespace trafo
