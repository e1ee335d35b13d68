// UTF-8, the character set of what the user types and of the texts trafo-batch writes: one
// decoder for the whole program, usable while compiling (the code page 866 texts) and at run time.
// A character counts once and is never split; a byte that belongs to no well-formed sequence is a
// character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trafo {

constexpr bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Bytes of the sequence that `lead` opens: 1 for ASCII, 2 to 4 for a lead byte, 0 for a byte that
// opens none (a continuation byte, the overlong leads C0 and C1, F5..FF beyond U+10FFFF).
constexpr int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length of the well-formed sequence that starts at `at` (shortest form, no surrogate, at most
// U+10FFFF); 0 when the bytes there are not one.
constexpr std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  const auto length = static_cast<std::size_t>(Utf8SequenceLength(lead));
  if (length <= 1) return length;
  if (at + length > text.size()) return 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead == 0xE0) low = 0xA0;      // no overlong forms
  if (lead == 0xED) high = 0x9F;     // no surrogates
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsUtf8Continuation(byte(at + k))) return 0;
  }
  return length;
}

// The code point of a well-formed sequence (see Utf8SequenceAt).
constexpr char32_t Utf8CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  char32_t c = lead & (0x7F >> sequence.size());
  for (std::size_t k = 1; k < sequence.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
  }
  return c;
}

// Follows a byte stream character by character: a lead byte opens a character and the
// continuation bytes it announces belong to it; every other byte is a character of its own. With
// utf8 false every byte is a character.
struct Utf8Counter {
  bool utf8 = true;
  int pending = 0;  // continuation bytes still expected for the open character
};

// Whether `byte` begins a new character.
constexpr bool StartsCharacter(Utf8Counter& counter, unsigned char byte) {
  if (counter.pending > 0 && IsUtf8Continuation(byte)) {
    --counter.pending;
    return false;
  }
  const int length = Utf8SequenceLength(byte);
  counter.pending = counter.utf8 && length > 1 ? length - 1 : 0;
  return true;
}

// Appends the UTF-8 form of code point `c`.
void AppendUtf8(std::string& out, char32_t c);

// The text with each byte that is not part of a well-formed sequence turned into U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace trafo
