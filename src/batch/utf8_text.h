// UTF-8 checks for the texts that must be UTF-8 (JSON, SVG) but take bytes from the command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trafo::batch {

// The length of the UTF-8 sequence that starts at `at` (shortest forms, no surrogates, at most
// U+10FFFF); 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The text with each byte that is not part of a UTF-8 sequence turned into U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace trafo::batch
