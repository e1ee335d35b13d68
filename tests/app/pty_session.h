// Runs the program on a pseudo-terminal, as a person at a terminal would: the test types keys,
// waits for texts to appear on the screen, and reads the exit status and the terminal's modes.
// Every wait is bounded, so a program that hangs fails the test instead of stopping the suite.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace trafo::testing {

struct PtyOptions {
  std::string workdir;     // the program's working directory
  std::string stdoutPath;  // empty: standard output is the terminal too
  bool asNobody = false;   // run as the unprivileged user nobody (when the test runs as root)
};

struct PtySession {
  pid_t pid = -1;
  int master = -1;
  int slave = -1;      // kept open, so the terminal outlives the program and its modes can be read
  std::string screen;  // everything the program wrote on the terminal
  std::size_t mark = 0;  // WaitFor looks for its text from here on
};

PtySession StartTrafo(const PtyOptions& options);

// Waits until `text` appears on the screen after the mark, then moves the mark past it.
bool WaitFor(PtySession& session, std::string_view text, int timeoutMs = 10000);
// Gives the program `ms` milliseconds, collecting what it writes.
void Pause(PtySession& session, int ms);
void Type(PtySession& session, std::string_view keys);
// The exit status, 128 + the signal for a program ended by a signal, or -1 (the program is then
// killed) when it has not ended within the time.
int WaitExit(PtySession& session, int timeoutMs = 60000);
// The terminal's modes, as the program would find or leave them.
termios TerminalModes(const PtySession& session);
void Close(PtySession& session);

bool SameModes(const termios& a, const termios& b);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
// A fresh empty folder for one test.
std::string MakeTempDir();

}  // namespace trafo::testing
