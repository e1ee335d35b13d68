// Text input: number tokens, answers and lines from a file, the standard input, the console or
// memory, read in the program's forms.
//
// Every operation takes the place of its statement (by default the caller's line) and raises the
// run-time stop there when it fails: the system's error number for a failed open, read or close,
// 106 for a number that cannot be read.
//
// A CR, an LF or a CR LF pair each end one line. A Ctrl-Z (byte 26) or the physical end ends the
// data: reads stop in front of a Ctrl-Z and never consume it. A line source (the console) never
// ends: when its line is used up, the next line is asked of it. A file (the standard input too)
// that begins with a UTF-8 byte-order mark (EF BB BF) is read from behind it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/real.h"
#include "support/stop.h"

namespace trafo {

inline constexpr std::size_t kNameLimit = 255;  // characters of a name the dialogue keeps
inline constexpr std::size_t kTokenLimit = 64;  // characters of one number token

// Where the lines of an interactive input come from: `next` gives the next whole line, its end
// included, and may wait for the user. `utf8` tells how its characters are counted.
struct LineSource {
  std::string (*next)(void* context) = nullptr;
  void* context = nullptr;
  bool utf8 = true;
};

struct TextIn {
  int fd = -1;          // -1 for text held in memory or a line source
  bool ownsFd = false;  // false for the standard input
  LineSource lines;     // set for the console
  std::string buffer;   // bytes read and not yet taken
  std::size_t pos = 0;
  bool physicalEnd = false;  // nothing more to read from fd
  bool mayWait = false;      // fd is a pipe, FIFO, terminal or socket
  bool atStart = false;      // a file whose first bytes may still be a byte-order mark
  std::string name;          // the file's name as typed, for the message of a stop
  // Blanks and control bytes that ReadReal skips before it stops with 106 (0: no limit), so that
  // endless input with no number in it ends.
  std::size_t blankLimit = 0;
};

// An empty name is the standard input.
TextIn OpenRead(std::string_view name, Where where = Where::current());
TextIn TextInFromLines(LineSource lines);
TextIn TextInFromString(std::string text);

// Skips blanks and control characters (line ends too), then reads one number token. End of data
// before a token gives 0. A token of the wrong form or longer than 64 characters, or a value
// beyond the range of Real, is stop 106; a value below the smallest magnitude reads as 0. More
// than in.blankLimit bytes skipped is stop 106 too.
Real ReadReal(TextIn& in, Where where = Where::current());
// Skips up to and including the next line end; stops in front of a Ctrl-Z.
void DiscardLine(TextIn& in, Where where = Where::current());
// Takes the next byte, whatever it is (a CR at a line end); gives Ctrl-Z at the end of the data.
char ReadAnswer(TextIn& in, Where where = Where::current());
// Takes the next character as ReadAnswer takes a byte: in UTF-8 text (files, memory text and a
// UTF-8 line source) a lead byte with the continuation bytes that follow it.
std::string ReadAnswerCharacter(TextIn& in, Where where = Where::current());
// Takes the bytes up to the next line end or Ctrl-Z (left unread), at most `limit` characters.
std::string ReadLine(TextIn& in, std::size_t limit = kNameLimit, Where where = Where::current());
void CloseFile(TextIn& in, Where where = Where::current());

}  // namespace trafo
