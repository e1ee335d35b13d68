// The waits that a break ends: the console's operations and the file reads, writes and opens that
// may wait long look at the break note (support/break_flag.h) and end the run with BreakRequest.
#pragma once

#include <csignal>
#include <initializer_list>

#include "support/break_flag.h"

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

// The terminal whose hang-up is a break during file waits; -1 for none.
void WatchTerminal(int fd);
int WatchedTerminal();
// Whether the watched terminal reports a hang-up or an error (looks without waiting).
bool TerminalHungUp();

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), or `timeoutMs` passed (-1: no
// limit). A break or the watched terminal's hang-up ends the wait with BreakRequest; the break
// signals are unblocked only inside the wait, so a break that comes just before it is not lost.
void AwaitReady(int fd, short events, int timeoutMs = -1);

}  // namespace trafo
