// The signals that concern the console.
//
// SIGINT (a Ctrl-C while the terminal generates signals, or a kill) and SIGHUP (the terminal hung
// up) only leave a note (see support/break_flag.h); the console and the file waits honour it with a
// break. SIGTERM, SIGQUIT and the other signals that end a process end it at once, by that same
// signal, after discarding the input typed and not read, putting the terminal's modes back,
// resetting its attributes and removing an unfinished temporary file. SIGTSTP puts the terminal's
// modes back before the process stops; SIGCONT leaves a note, on which the console sets its own
// modes again and redraws the line being edited. The handlers are installed without SA_RESTART, so
// that a blocking read, poll or write returns with EINTR and the program can look at the notes.
#pragma once

#include <termios.h>

namespace trafo {

// Installs the handlers (once per process). A signal that was ignored when the process started
// stays ignored, as the one who started it asked.
void InstallTerminalSignals();
// The terminal whose modes the ending signals restore.
void RememberTerminal(int fd, const termios& modes);
void ForgetTerminal(int fd);
// Whether the console has the terminal in modes of its own (no echo of the kernel then).
void NoteOwnModes(bool active);
// Whether the process was continued (SIGCONT) since the last call; taking it clears the note.
bool TakeContinued();

}  // namespace trafo
