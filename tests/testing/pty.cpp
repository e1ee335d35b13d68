#include "tests/testing/pty.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace trafo::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr milliseconds kPoll{5};
constexpr milliseconds kWatchdog{5000};
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads what the program has written, waiting at most `ms` for the first byte.
void Drain(PtySession& s, int ms) {
  pollfd p{s.master, POLLIN, 0};
  while (poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0) {
    char buffer[4096];
    const ssize_t n = read(s.master, buffer, sizeof buffer);
    if (n <= 0) return;
    s.screen.append(buffer, static_cast<std::size_t>(n));
    ms = 0;
  }
}

bool SwitchToNobody() {
  return setgroups(0, nullptr) == 0 && setgid(kNogroup) == 0 && setuid(kNobody) == 0;
}

// Sets a resource limit in the child; -1 leaves it.
void Limit(int resource, long value) {
  if (value < 0) return;
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (setrlimit(resource, &limit) != 0) _exit(123);
}

// Opens `path` onto `fd` in the child; a FIFO opens without waiting for its other side.
void Redirect(int fd, const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags | O_NONBLOCK, 0644);
  if (opened < 0) _exit(124);
  fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  dup2(opened, fd);
  close(opened);
}

}  // namespace

std::string PseudoTerminalsMissing() {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    return std::string("no pseudo-terminal can be opened here: ") + std::strerror(errno);
  }
  close(master);
  close(slave);
  return "";
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

termios ModesOf(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

bool InKeyMode(int fd) {
  return (ModesOf(fd).c_lflag & ICANON) == 0;
}

bool WaitUntil(const std::function<bool()>& condition, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

std::string TrafoBinary() {
  return TRAFO_BINARY;
}

PtySession StartTrafo(const PtyOptions& options) {
  return StartProgram(options, TrafoBinary());
}

PtySession StartProgram(const PtyOptions& options, const std::string& program,
                        const std::vector<std::string>& arguments) {
  Launch launch;
  launch.program = program;
  launch.arguments = arguments;
  launch.workdir = options.workdir;
  launch.stdoutPath = options.stdoutPath;
  launch.asNobody = options.asNobody;
  return StartLaunch(launch);
}

PtySession StartLaunch(const Launch& launch) {
  PtySession s;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  s.users = ModesOf(s.slave);
  // Everything the child needs is made before the fork: it only makes system calls.
  const std::string program = launch.program.empty() ? TrafoBinary() : launch.program;
  std::vector<char*> argv{const_cast<char*>("trafo")};
  for (const std::string& argument : launch.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  s.pid = fork();
  if (s.pid == 0) {
    setsid();
    ioctl(s.slave, TIOCSCTTY, 0);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(s.slave, fd);
    if (!launch.stdinPath.empty()) Redirect(STDIN_FILENO, launch.stdinPath, O_RDONLY);
    if (!launch.stdoutPath.empty()) {
      Redirect(STDOUT_FILENO, launch.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (!launch.stderrPath.empty()) {
      Redirect(STDERR_FILENO, launch.stderrPath, O_WRONLY | O_CREAT | O_TRUNC);
    }
    // Nothing of the test process (another session's terminal, the master) reaches the program.
    syscall(SYS_close_range, 3u, ~0u, 0u);
    if (launch.closeStdin) close(STDIN_FILENO);
    if (launch.closeStdout) close(STDOUT_FILENO);
    if (chdir(launch.workdir.c_str()) != 0) _exit(120);
    umask(launch.umask);
    Limit(RLIMIT_FSIZE, launch.fileSizeLimit);
    Limit(RLIMIT_NOFILE, launch.descriptorLimit);
    if (launch.asNobody && getuid() == 0 && !SwitchToNobody()) _exit(122);
    setenv("LC_ALL", launch.locale.c_str(), 1);
    if (!launch.locpath.empty()) setenv("LOCPATH", launch.locpath.c_str(), 1);
    signal(SIGPIPE, SIG_DFL);
    execv(program.c_str(), argv.data());
    _exit(121);
  }
  return s;
}

bool WaitFor(PtySession& s, std::string_view text, int timeoutMs) {
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  for (;;) {
    const std::size_t at = s.screen.find(text, s.mark);
    if (at != std::string::npos) {
      s.mark = at + text.size();
      return true;
    }
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    Drain(s, left < 50 ? left : 50);
  }
}

bool Answer(PtySession& s, std::string_view prompt, std::string_view keys) {
  if (!WaitFor(s, prompt)) {
    ADD_FAILURE() << "no prompt \"" << prompt << "\"; screen:\n" << s.screen;
    return false;
  }
  if (!WaitUntil([&] { return InKeyMode(s.slave); }, milliseconds(kHangBoundMs))) {
    ADD_FAILURE() << "the program does not wait for keys at \"" << prompt << "\"; screen:\n"
                  << s.screen;
    return false;
  }
  Type(s, keys);
  return true;
}

bool Answer(PtySession& s, const std::vector<std::pair<std::string, std::string>>& steps) {
  for (const auto& [prompt, keys] : steps) {
    if (!Answer(s, prompt, keys)) return false;
  }
  return true;
}

void Pause(PtySession& s, int ms) {
  const auto deadline = Clock::now() + milliseconds(ms);
  while (MillisecondsLeft(deadline) > 0) Drain(s, MillisecondsLeft(deadline));
}

void Collect(PtySession& s) {
  Drain(s, 0);
}

void Type(PtySession& s, std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(s.master, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SendBreak(PtySession& s, BreakBy how) {
  switch (how) {
    case BreakBy::kCtrlC:
      Type(s, "\x03");
      break;
    case BreakBy::kSigint:
      kill(s.pid, SIGINT);
      break;
    case BreakBy::kHangUp:
      close(s.master);
      s.master = -1;
      break;
  }
}

void ExpectEndedByBreak(PtySession& s, BreakBy how, int timeoutMs) {
  EXPECT_EQ(WaitExit(s, timeoutMs), 255) << s.screen;
  if (how == BreakBy::kHangUp) return;
  EXPECT_TRUE(WaitFor(s, "^C\r", 0)) << s.screen;
  EXPECT_EQ(s.screen.find("^C^C"), std::string::npos) << "one ^C, though the terminal echoed";
  EXPECT_TRUE(SameModes(TerminalModes(s), s.users)) << "the user's modes again";
}

int WaitExit(PtySession& s, int timeoutMs) {
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (waitpid(s.pid, &status, WNOHANG) == s.pid) {
      Drain(s, 0);
      s.pid = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (MillisecondsLeft(deadline) == 0) {
      kill(s.pid, SIGKILL);
      waitpid(s.pid, &status, 0);
      s.pid = -1;
      return -1;
    }
    Drain(s, 20);
  }
}

termios TerminalModes(const PtySession& s) {
  return ModesOf(s.slave);
}

void Close(PtySession& s) {
  if (s.pid > 0) {
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
    s.pid = -1;
  }
  if (s.master >= 0) close(s.master);
  if (s.slave >= 0) close(s.slave);
  s.master = s.slave = -1;
}

SharedProgram::SharedProgram(const std::string& program) : path_(dir_.Path("trafo")) {
  std::filesystem::copy_file(program, path_);
  if (chmod(path_.c_str(), 0755) != 0) throw std::runtime_error("cannot set the mode of " + path_);
}

std::string NobodyCannotRun(const std::string& program) {
  if (getuid() != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (!SwitchToNobody()) _exit(10);
    if (access(program.c_str(), X_OK) != 0) _exit(11);
    execl(program.c_str(), "trafo", "--version", static_cast<char*>(nullptr));
    _exit(12);
  }
  if (child < 0) return "cannot start a process";
  const int status = WaitChild(child, milliseconds(5000));
  if (status != -1 && WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0:
        return "";
      case 10:
        return "this root cannot become the user nobody (a user namespace without that user?)";
      case 11:
      case 12:
        return "the user nobody cannot reach or run " + program;
    }
  }
  return "the program did not run as the user nobody";
}

PseudoTerminal OpenPseudoTerminal() {
  PseudoTerminal pty;
  char name[256] = {};
  if (openpty(&pty.master, &pty.slave, name, nullptr, nullptr) != 0) return pty;
  pty.slaveName = name;
  termios modes = ModesOf(pty.slave);
  modes.c_oflag &= ~OPOST;
  tcsetattr(pty.slave, TCSANOW, &modes);
  return pty;
}

void ClosePseudoTerminal(PseudoTerminal& pty) {
  if (pty.master >= 0) close(pty.master);
  if (pty.slave >= 0) close(pty.slave);
  pty.master = pty.slave = -1;
}

std::string DrainMaster(int master) {
  std::string shown;
  const auto deadline = Clock::now() + milliseconds(2000);
  while (Clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0 || (p.revents & POLLIN) == 0) break;
    char buffer[512];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  return shown;
}

bool TypeDuring(const PseudoTerminal& pty, const std::vector<std::string>& chunks,
                const std::function<void()>& operation, const std::function<void()>& afterTyping) {
  std::atomic<bool> done{false};
  std::atomic<bool> brokenOff{false};
  const pthread_t reader = pthread_self();
  std::thread typist([&] {
    WaitUntil([&] { return InKeyMode(pty.slave) || done; }, milliseconds(2000));
    for (std::size_t i = 0; i < chunks.size() && !done; ++i) {
      if (i > 0) std::this_thread::sleep_for(kTypingPause);
      [[maybe_unused]] const ssize_t n = write(pty.master, chunks[i].data(), chunks[i].size());
    }
    if (afterTyping && !done) afterTyping();
    if (!WaitUntil([&] { return done.load(); }, kWatchdog)) {
      brokenOff = true;
      pthread_kill(reader, SIGHUP);
    }
  });
  try {
    operation();
  } catch (...) {
    done = true;
    typist.join();
    throw;
  }
  done = true;
  typist.join();
  return brokenOff;
}

pid_t StartChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child != 0) return child;
  int status = 99;
  try {
    status = body();
  } catch (...) {
  }
  _exit(status);
}

int WaitChild(pid_t child, milliseconds limit) {
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, limit);
  if (ended) return status;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

}  // namespace trafo::testing
