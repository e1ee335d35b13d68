// The dialogue's console: the controlling terminal, opened directly.
//
// The console is never the process's standard input or output (those serve only files given an
// empty name and the run-time stop message). Texts handed to it are code page 866 and are turned
// into the terminal's character set; text the user typed is echoed as typed. Line input runs the
// terminal without canonical mode, echo, signal keys or CR/LF translation and does its own
// editing; an LF that comes right after the CR that ended a line belongs to that line end, also
// when it comes with a later read. Whatever ends the run, ConsoleRestore (and the signal handlers,
// on a signal that ends it) discard the input typed for the program and not read, put the
// terminal's modes back and reset its attributes. After a stop from outside (SIGTSTP) and the
// continuation, a line or key wait sets its modes again, and a line wait redraws the text of the
// screen line and the characters typed so far.
//
// A break (Ctrl-C typed at a line or key wait, SIGINT at any other time, honoured at the next
// console operation) and a terminal that goes away (end of file, a read or write error, a hang-up)
// write "^C" and a line end and throw BreakRequest.
#pragma once

#include <string>
#include <string_view>

#include <termios.h>

#include "text/charset.h"
#include "text/text_in.h"

namespace trafo {

// The sixteen text colours of the character screen.
enum class Color : int {
  kBlack = 0,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

inline constexpr int kConsoleLineLimit = 126;  // characters of one input line

struct Console {
  int fd = -1;
  bool ownsFd = false;
  termios saved{};  // the modes found at open, put back on every way out
  bool savedValid = false;
  Cp866Conversion toTerminal;  // from code page 866 to the terminal's set
  bool utf8 = true;            // the terminal's character set is UTF-8
  int foreground = static_cast<int>(Color::kLightGray);
  int background = static_cast<int>(Color::kBlack);
  int shownAttribute = -1;   // the attribute the terminal was last told; -1 when unknown
  bool breakShown = false;   // "^C" and a line end are on the screen
  bool afterReturn = false;  // the last line ended with a CR: an LF next belongs to that end
  std::string ahead;         // bytes taken from the terminal before they were wanted
  std::string screenLine;    // what the console wrote on the current screen line, for a redraw
  termios active{};          // the modes of the input operation now running
  bool activeValid = false;
  std::string lookAlikes[8];  // the terminal's bytes of the Cyrillic В М Т У в м т у
};

// Opens /dev/tty; a failure is the run-time stop with the system's error number.
void ConsoleOpen(Console& con);
// Takes an already open terminal (a pseudo-terminal in the tests). The console does not own it.
void ConsoleOpenOn(Console& con, int fd);
// Restores modes and attributes; harmless when called again or on a console never opened.
void ConsoleRestore(Console& con);

void ConsoleSetBackground(Console& con, Color c);
void ConsoleSetForeground(Console& con, Color c);
void ConsoleLowIntensity(Console& con);  // clears the bright bit of the foreground
void ConsoleClear(Console& con);         // fills the screen in the current attribute, cursor home

void ConsoleWrite(Console& con, std::string_view cp866);
void ConsoleWriteLine(Console& con, std::string_view cp866);   // the text, then a line end
void ConsoleWriteTyped(Console& con, std::string_view typed);  // text in the terminal's own set

// One edited line as typed (terminal's character set), with CR LF appended.
std::string ConsoleReadLine(Console& con);
// The console's edited lines as a text input, for the dialogue's number, answer and name reads.
TextIn ConsoleInput(Console& con);
// Whether a key is waiting; the key is not taken. Used by tests.
bool ConsoleKeyPressed(Console& con);
// Waits (without spinning) until a key is waiting; the key is not taken.
void ConsoleWaitKey(Console& con);
// Waits for a key and takes it (the rest of a special key's bytes stays for ConsoleRestore).
void ConsoleReadKey(Console& con);
// For a break noticed elsewhere (a file wait): writes "^C" and a line end, unless the terminal
// echoed the Ctrl-C itself (then only the line end) or the console showed the break already.
void ConsoleShowBreak(Console& con);
// The Latin letter that an answer's first character stands for: the Cyrillic В М Т У (either
// case, in the terminal's character set) are taken as B M T Y; any other character gives its
// first byte.
char ConsoleLatinLetter(const Console& con, std::string_view character);

}  // namespace trafo
