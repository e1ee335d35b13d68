// A pseudo-terminal for the console's tests, and the means to type on it with bounded waits.
//
// The console runs on the slave side; the test reads what it shows and types keys on the master
// side. Output processing of the slave is turned off, so the master sees exactly the bytes that
// the console wrote. No wait here is unbounded: a console operation that does not end is broken
// off by a watchdog, which the test then reports.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace trafo {

using std::chrono::milliseconds;

// Longer than the console's Esc decision: a pause between two chunks of typed keys.
inline constexpr milliseconds kTypingPause{300};

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
  std::string slaveName;
};

PseudoTerminal OpenPseudoTerminal();
void ClosePseudoTerminal(PseudoTerminal& pty);

termios ModesOf(int fd);
bool SameModes(const termios& a, const termios& b);
// Whether the terminal is in one of the console's key modes (not canonical).
bool InKeyMode(int fd);

// Polls `condition` until it holds or `limit` has passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, milliseconds limit);
// Everything the master has to read, up to a tenth of a second of quiet (at most two seconds).
std::string DrainMaster(int master);

// Runs `operation` on this thread. Another thread waits until the terminal is in a key mode,
// types `chunks` on the master with kTypingPause between two, and then runs `afterTyping`. If the
// operation is still running five seconds later, that thread sends SIGHUP to this one, so the
// console breaks off; the return value tells whether that was needed.
bool TypeDuring(const PseudoTerminal& pty, const std::vector<std::string>& chunks,
                const std::function<void()>& operation,
                const std::function<void()>& afterTyping = {});

// Runs `body` in a child process, whose exit status is its result (99 when it threw).
pid_t StartChild(const std::function<int()>& body);
// The child's wait status; a child that has not ended within `limit` is killed and gives -1.
int WaitChild(pid_t child, milliseconds limit);

}  // namespace trafo
