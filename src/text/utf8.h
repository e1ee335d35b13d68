// Counting characters in text that the user typed: a UTF-8 character counts once and is never
// split.
#pragma once

namespace trafo {

inline bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Bytes of the sequence that a lead byte announces; 1 for ASCII and for bytes that lead nothing.
inline int Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 1;
}

// Follows a byte stream character by character. A lead byte opens a character and the
// continuation bytes it announces belong to it; every other byte is a character of its own, so
// malformed text still counts each stray byte once. With utf8 false every byte is a character.
struct Utf8Counter {
  bool utf8 = true;
  int pending = 0;  // continuation bytes still expected for the open character
};

// Whether `byte` begins a new character.
inline bool StartsCharacter(Utf8Counter& counter, unsigned char byte) {
  if (counter.pending > 0 && IsUtf8Continuation(byte)) {
    --counter.pending;
    return false;
  }
  counter.pending = counter.utf8 ? Utf8SequenceLength(byte) - 1 : 0;
  return true;
}

}  // namespace trafo
