// The break request as every part of the program sees it: one note, set by a signal handler or a
// console wait, looked at by the waits, the file loops and the design's searches.
//
// A break is Ctrl-C (typed at the console, or SIGINT at any time) or the terminal going away
// (SIGHUP, or the terminal reporting a hang-up). A note is one relaxed atomic store and a look one
// relaxed load, so a search can afford a look every few evaluations of its objective.
#pragma once

namespace trafo {

enum class BreakKind : int {
  kNone = 0,
  kSignal,     // SIGINT sent by a program, or Ctrl-C at a console wait: nothing echoed it
  kEchoedKey,  // Ctrl-C typed while the terminal was in its own modes, which echoed "^C"
  kHangUp,     // the terminal went away
};

// Async-signal-safe. A later note does not weaken an earlier one.
void NoteBreak(BreakKind kind);
BreakKind PendingBreak();
// The pending break, which is cleared.
BreakKind TakeBreak();

// Throws BreakRequest when a break is pending (the note stays for the one who shows it).
void HonourBreak();

}  // namespace trafo
