// The break request as every wait of the program sees it.
//
// A break is Ctrl-C (typed at the console, or SIGINT at any time) or the terminal going away
// (SIGHUP, or the terminal reporting a hang-up). The signal handlers only note it; the console's
// operations, the file reads, writes and opens that may wait long, and the loops that take a
// file's bytes look at the note and end the run with BreakRequest. A note is one relaxed atomic
// store, a look one relaxed load, so the byte loops can afford it.
#pragma once

#include <csignal>
#include <initializer_list>

namespace trafo {

// Blocks `signals` for its lifetime; `open` is the mask a wait runs with (ppoll), so that a signal
// that comes just before the wait still ends it.
struct SignalsBlocked {
  explicit SignalsBlocked(std::initializer_list<int> signals);
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  sigset_t open{};
};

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

// The terminal whose hang-up is a break during file waits; -1 for none.
void WatchTerminal(int fd);
int WatchedTerminal();
// Whether the watched terminal reports a hang-up or an error (looks without waiting).
bool TerminalHungUp();

// Throws BreakRequest when a break is pending (the note stays for the one who shows it).
void HonourBreak();
// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), or `timeoutMs` passed (-1: no
// limit). A break or the watched terminal's hang-up ends the wait with BreakRequest; the break
// signals are unblocked only inside the wait, so a break that comes just before it is not lost.
void AwaitReady(int fd, short events, int timeoutMs = -1);

}  // namespace trafo
