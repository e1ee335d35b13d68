// The signals that concern the console.
//
// SIGINT (a Ctrl-C while the terminal generates signals, or a kill) and SIGHUP (the terminal hung
// up) only leave a note; the console honours it at its next operation with a break. SIGTERM and
// SIGQUIT end the process at once, by that same signal, after putting the terminal's modes back
// and resetting its attributes. The handlers are installed without SA_RESTART, so that a blocking
// read, poll or write returns with EINTR and the console can look at the note.
#pragma once

#include <termios.h>

namespace trafo {

// Installs the handlers (once per process). A signal that was ignored when the process started
// stays ignored, as the one who started it asked.
void InstallTerminalSignals();
// The terminal whose modes the ending signals restore.
void RememberTerminal(int fd, const termios& modes);
void ForgetTerminal(int fd);
// Whether a SIGINT or SIGHUP came since the last call; taking it clears the note.
bool TakePendingBreak();

}  // namespace trafo
