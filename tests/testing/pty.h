// Pseudo-terminals for the tests, with bounded waits everywhere: a program or a console operation
// that hangs fails its test instead of stopping the suite.
//
// Two ways to use one. A whole program runs on the slave side as a person at a terminal would
// use it (StartTrafo): the test types keys, waits for texts on the screen, and reads the exit
// status and the terminal's modes. Or the console of the test's own process runs on the slave
// (OpenPseudoTerminal) while another thread types on the master (TypeDuring).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/testing/temp_dir.h"

namespace trafo::testing {

using std::chrono::milliseconds;

// Empty when this system can open a pseudo-terminal, else why it cannot (for GTEST_SKIP).
std::string PseudoTerminalsMissing();

bool SameModes(const termios& a, const termios& b);
termios ModesOf(int fd);
// Whether the terminal is in one of the console's key modes (not canonical), which it is only
// while the console waits for input.
bool InKeyMode(int fd);

// Polls `condition` until it holds or `limit` has passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, milliseconds limit);

// ---- A whole program on a pseudo-terminal.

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
  // The terminal's modes before the program started: the user's, which it must leave as it found
  // them. Read once the program runs, they may already be the program's own.
  termios users{};
};

// The trafo program of this build.
std::string TrafoBinary();

// Everything about how a program is started on a pseudo-terminal. Empty paths leave the stream on
// the terminal; a FIFO opens without waiting for its other side.
struct Launch {
  std::string program;  // empty: TrafoBinary()
  std::vector<std::string> arguments;
  std::string workdir;
  std::string locale = "C.UTF-8";  // LC_ALL
  std::string locpath;             // LOCPATH, where a locale made for the test lives
  std::string stdinPath;
  std::string stdoutPath;
  std::string stderrPath;
  bool closeStdin = false;
  bool closeStdout = false;
  long fileSizeLimit = -1;    // RLIMIT_FSIZE; -1 leaves it
  long descriptorLimit = -1;  // RLIMIT_NOFILE; -1 leaves it
  mode_t umask = 022;
  bool asNobody = false;  // as the unprivileged user nobody (when the test runs as root)
};

// Starts the program in a session of its own with the pseudo-terminal as its controlling
// terminal (and its standard streams, but where `launch` says otherwise); no other descriptor of
// the test reaches it.
PtySession StartLaunch(const Launch& launch);

// StartLaunch of trafo with the common options, under the locale C.UTF-8.
PtySession StartTrafo(const PtyOptions& options);
// The same with another program file (a copy of trafo, say) and arguments.
PtySession StartProgram(const PtyOptions& options, const std::string& program,
                        const std::vector<std::string>& arguments = {});

// The bound of a wait for what the program surely does: against a hang, not a measure of speed,
// so long that a machine loaded many times over still gets there.
inline constexpr int kHangBoundMs = 60000;

// Waits until `text` appears on the screen after the mark, then moves the mark past it.
bool WaitFor(PtySession& session, std::string_view text, int timeoutMs = kHangBoundMs);
// Waits for `prompt` and for the console to take the terminal, then types `keys`: keys typed
// before the console takes the terminal would meet the kernel's own line editing and echo (a
// lone CR would come as an LF, which the console takes for the end of the line before). So the
// prompt must be a text the program writes after it took the keys of the step before: a second
// text of a question already answered finds the terminal still in that question's modes, and the
// keys may come just after it left them.
// Whether both came (a failure of the test is recorded when not).
bool Answer(PtySession& session, std::string_view prompt, std::string_view keys);
// Each prompt in turn with its keys, up to the first that does not come.
bool Answer(PtySession& session,
            const std::vector<std::pair<std::string, std::string>>& promptsAndKeys);
// The ways a break reaches the program: Ctrl-C typed, SIGINT sent, the terminal closed.
enum class BreakBy { kCtrlC, kSigint, kHangUp };
void SendBreak(PtySession& session, BreakBy how);
// What a break leaves: the program ends with 255 within `timeoutMs`; unless the terminal went away,
// "^C" is on the screen once and the terminal has the user's modes again. Failures are recorded.
void ExpectEndedByBreak(PtySession& session, BreakBy how, int timeoutMs = 5000);

// Gives the program `ms` milliseconds, collecting what it writes.
void Pause(PtySession& session, int ms);
// Collects what the program has written so far, without waiting.
void Collect(PtySession& session);
void Type(PtySession& session, std::string_view keys);
// The exit status, 128 + the signal for a program ended by a signal, or -1 (the program is then
// killed) when it has not ended within the time.
int WaitExit(PtySession& session, int timeoutMs = kHangBoundMs);
// The terminal's modes, as the program would find or leave them.
termios TerminalModes(const PtySession& session);
void Close(PtySession& session);

// A copy of `program` in a folder of its own that every user can reach (mode 755, the copy 755),
// for runs as another user from a checkout that only its owner may enter.
class SharedProgram {
 public:
  explicit SharedProgram(const std::string& program);
  const std::string& path() const { return path_; }

 private:
  TempDir dir_{TempDir::Access::kShared};
  std::string path_;
};

// Empty when `program` (which must take --version) can be run as the user nobody, or when the
// test does not run as root and needs no switch; else why not. Decided within a few seconds.
std::string NobodyCannotRun(const std::string& program);

// ---- The test's own console on a pseudo-terminal.

// Longer than the console's Esc decision: a pause between two chunks of typed keys.
inline constexpr milliseconds kTypingPause{300};

struct PseudoTerminal {
  int master = -1;  // -1: the terminal could not be opened
  int slave = -1;
  std::string slaveName;
};

// Output processing of the slave is turned off, so the master sees exactly the console's bytes.
PseudoTerminal OpenPseudoTerminal();
void ClosePseudoTerminal(PseudoTerminal& pty);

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

}  // namespace trafo::testing
