// Keys typed at a line, the line they give and what the terminal echoes: the rows that the line
// editor alone and the console on a pseudo-terminal must both give.
#pragma once

#include <string>
#include <vector>

namespace trafo::testing {

// What the echo writes to take back one character.
inline const std::string kErase = "\b \b";

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct KeyRow {
  const char* reason;
  std::vector<std::string> keys;  // typed with a pause, longer than the Esc decision, between two
  std::string line;               // without its line end
  std::string echo;
};

// The editing keys of one line on a UTF-8 terminal.
inline const std::vector<KeyRow> kEditingKeys = {
    {"plain text, CR ends it", {"Trafo 1\r"}, "Trafo 1", "Trafo 1\r\n"},
    {"an empty line", {"\r"}, "", "\r\n"},
    {"DEL removes the last character", {"abc\x7f\r"}, "ab", "abc" + kErase + "\r\n"},
    {"BS removes the last character", {"abc\b\r"}, "ab", "abc" + kErase + "\r\n"},
    {"Backspace on an empty line erases nothing", {"\x7f\bx\r"}, "x", "x\r\n"},
    {"a lone Esc clears the line and its echo",
     {"abc\x1b", "de\r"},
     "de",
     "abc" + Repeat(kErase, 3) + "de\r\n"},
    {"an arrow key is ignored whole", {"ab\x1b[Ac\r"}, "abc", "abc\r\n"},
    {"a function key with a parameter", {"ab\x1b[15~c\r"}, "abc", "abc\r\n"},
    {"a keypad function key (Esc O P)", {"ab\x1bOPc\r"}, "abc", "abc\r\n"},
    {"other control keys are ignored", {"a\x01\x02\x04\t\x1a\x1cz\r"}, "az", "az\r\n"},
    {"127 characters typed, 126 kept, the 127th refused with the bell",
     {Repeat("a", 127) + "\r"},
     Repeat("a", 126),
     Repeat("a", 126) + "\a\r\n"},
    {"a Cyrillic character is removed whole", {"Жж\x7f\r"}, "Ж", "Жж" + kErase + "\r\n"},
};

}  // namespace trafo::testing
