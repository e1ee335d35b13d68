#include "tests/app/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trafo::testing {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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

}  // namespace

PtySession StartTrafo(const PtyOptions& options) {
  PtySession s;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  s.pid = fork();
  if (s.pid == 0) {
    setsid();
    ioctl(s.slave, TIOCSCTTY, 0);
    dup2(s.slave, STDIN_FILENO);
    dup2(s.slave, STDOUT_FILENO);
    dup2(s.slave, STDERR_FILENO);
    if (!options.stdoutPath.empty()) {
      const int out = open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      close(out);
    }
    close(s.master);
    close(s.slave);
    if (chdir(options.workdir.c_str()) != 0) _exit(120);
    if (options.asNobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(122);
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(TRAFO_BINARY, "trafo", static_cast<char*>(nullptr));
    _exit(121);
  }
  return s;
}

bool WaitFor(PtySession& s, std::string_view text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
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

void Pause(PtySession& s, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (MillisecondsLeft(deadline) > 0) Drain(s, MillisecondsLeft(deadline));
}

void Type(PtySession& s, std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(s.master, keys.data(), keys.size());
    if (n <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

int WaitExit(PtySession& s, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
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
  termios modes{};
  tcgetattr(s.slave, &modes);
  return modes;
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

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeTempDir() {
  char name[] = "/tmp/trafo-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  return name;
}

}  // namespace trafo::testing
