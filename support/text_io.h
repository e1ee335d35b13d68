// Text input and output: the console's lines and text files, read and written in the program's
// forms.
//
// Every operation takes the place of its statement (by default the caller's line) and raises the
// run-time stop there when it fails: the system's error number for a failed open, create, read,
// write or close, 101 for a write carried out only in part, 106 for a number that cannot be read.
//
// Input. A CR, an LF or a CR LF pair each end one line. A Ctrl-Z (byte 26) or the physical end ends
// the data: reads stop in front of a Ctrl-Z and never consume it. The console never ends: when its
// line is used up, the next edited line is read from the terminal.
//
// Output. Text for a disk file is buffered and passed on when the buffer is full and at CloseFile;
// text for the standard output is passed on at the end of every write operation. Lines end in CR
// LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/console.h"
#include "support/real.h"

namespace trafo {

inline constexpr std::size_t kFileNameLimit = 79;  // characters of a name the files use
inline constexpr std::size_t kNameLimit = 255;     // characters of a name the dialogue keeps
inline constexpr std::size_t kTokenLimit = 64;     // characters of one number token

struct TextIn {
  int fd = -1;                 // -1 for text held in memory
  bool ownsFd = false;         // false for the standard input
  Console* console = nullptr;  // lines come from the console's line editor
  std::string buffer;          // bytes read and not yet taken
  std::size_t pos = 0;
  bool physicalEnd = false;  // nothing more to read from fd
};

struct TextOut {
  int fd = -1;                   // -1: everything stays in `buffer` (tests)
  bool ownsFd = false;           // false for the standard output
  bool passOnEachWrite = false;  // standard output: no buffering across write operations
  std::string buffer;
};

// An empty name is the standard input; of a longer name the first 79 characters are used.
TextIn OpenRead(std::string_view name, Where where = Where::current());
TextIn ConsoleInput(Console& con);
TextIn TextInFromString(std::string text);

// Skips blanks and control characters (line ends too), then reads one number token of at most 64
// characters. End of data before a token gives 0. A token of the wrong form, or a value beyond
// the range of Real, is stop 106; a value below the smallest magnitude reads as 0.
Real ReadReal(TextIn& in, Where where = Where::current());
// Skips up to and including the next line end; stops in front of a Ctrl-Z.
void DiscardLine(TextIn& in, Where where = Where::current());
// Takes the next byte, whatever it is (a CR at a line end); gives Ctrl-Z at the end of the data.
char ReadAnswer(TextIn& in, Where where = Where::current());
// Takes the bytes up to the next line end or Ctrl-Z (left unread), at most `limit` characters.
std::string ReadLine(TextIn& in, std::size_t limit = kNameLimit, Where where = Where::current());
void CloseFile(TextIn& in, Where where = Where::current());

// An empty name is the standard output; an existing file is truncated.
TextOut CreateWrite(std::string_view name, Where where = Where::current());
TextOut TextOutToString();

void WriteText(TextOut& out, std::string_view bytes, Where where = Where::current());
void EndLine(TextOut& out, Where where = Where::current());
// Fixed notation, right-aligned in `width`, `decimals` digits after the point (above 11 counts as
// 11); rounded half up on the exact decimal value, at most 11 significant digits, later digit
// positions written as 0; a value that needs more room than `width` is written in full.
void WriteFixed(TextOut& out, Real value, int width, int decimals, Where where = Where::current());
// Scientific notation " d.dddE+XX" with width-6 significant digits (2 to 11), half up, a carry
// out of all nines moving into the exponent; width 17 gives exactly 17 characters.
void WriteScientific(TextOut& out, Real value, int width, Where where = Where::current());
// Passes on what is buffered and closes the file (the standard output itself stays open).
void CloseFile(TextOut& out, Where where = Where::current());

std::string FormatFixed(Real value, int width, int decimals);
std::string FormatScientific(Real value, int width);
// The first 79 characters of a name (a UTF-8 character counts once).
std::string FileNamePrefix(std::string_view name);

}  // namespace trafo
