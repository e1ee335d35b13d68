#include "tests/terminal/pseudo_terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trafo {
namespace {

constexpr milliseconds kPoll{5};
constexpr milliseconds kWatchdog{5000};

}  // namespace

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

termios ModesOf(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes;
}

bool SameModes(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
      a.c_lflag != b.c_lflag) {
    return false;
  }
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool InKeyMode(int fd) {
  return (ModesOf(fd).c_lflag & ICANON) == 0;
}

bool WaitUntil(const std::function<bool()>& condition, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

std::string DrainMaster(int master) {
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(2000);
  while (std::chrono::steady_clock::now() < deadline) {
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

}  // namespace trafo
