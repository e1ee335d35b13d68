// Editing of one input line from the bytes that the terminal sends.
//
// A pure state machine: it takes the terminal's bytes one at a time and answers with what the
// screen must show (the echo) and whether the line is finished. The console feeds it; nothing here
// touches a terminal, so every key sequence can be tried on it directly.
//
// Keys:
//   printable characters   stored and echoed, at most kConsoleLineLimit of them; each further one
//                          is refused with the terminal's bell (BEL)
//   Backspace (DEL or BS)  removes the last character, erasing it with "\b \b"
//   Esc alone              clears the line and its echo; the console decides "alone" by a pause
//   Esc [ ... final        (0x40..0x7E) an arrow, function or other special key: ignored whole
//   Esc O x                a function key of the application keypad: ignored whole
//   Esc x                  an Alt-combination: ignored as one key
//   Enter (CR or LF)       echoes "\r\n" and ends the line; an LF right after the CR that ended
//                          the previous line belongs to that line end and is dropped
//   Ctrl-C (byte 3)        the break request, in the middle of any key
//   other control bytes    ignored
// In UTF-8 a character is its whole multi-byte sequence: it counts once, Backspace removes it
// whole, and bytes that form no valid printable character are ignored. In a single-byte set every
// byte from 0x80 up is one printable character.
#pragma once

#include <string>

namespace trafo {

enum class LineEvent { kEditing, kEnter, kBreak };

// Where inside the bytes of one key the editor stands.
enum class KeyState {
  kPlain,          // between keys
  kEscape,         // after Esc: a pause makes it a lone Esc, a byte a longer key
  kControlStart,   // just after Esc [
  kControlSeq,     // inside Esc [ ...: parameter and intermediate bytes up to the final byte
  kLinuxFunction,  // after Esc [ [: the Linux console's F1..F5 end with one more byte
  kKeypad,         // after Esc O: one more byte ends the key
  kAltCharacter,   // after Esc and a UTF-8 lead byte: the rest of that character
};

struct LineEditor {
  bool utf8 = true;  // the terminal's character set is UTF-8
  std::string line;  // the characters kept, as the terminal sent them
  KeyState state = KeyState::kPlain;
  std::string partial;       // the bytes of a UTF-8 character that is not yet whole
  int altBytesLeft = 0;      // continuation bytes of an Alt-combined character still to come
  int characters = 0;        // characters on the line (a multi-byte character counts once)
  bool afterReturn = false;  // the last byte was the CR of a line end: an LF next belongs to it
};

// Takes one byte from the terminal; appends to `echo` what the screen must show.
LineEvent LineEditorFeed(LineEditor& editor, unsigned char byte, std::string& echo);
// Whether a pause in the input decides the key now being read (an Esc that may stand alone).
bool LineEditorAwaitsPause(const LineEditor& editor);
// No byte came within the pause: a waiting Esc stands alone and clears the line.
void LineEditorPause(LineEditor& editor, std::string& echo);
// The number of characters on the line (a multi-byte character counts once). Used by tests.
int LineCharacters(const LineEditor& editor);

}  // namespace trafo
