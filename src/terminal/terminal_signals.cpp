#include "terminal/terminal_signals.h"

#include <atomic>
#include <csignal>
#include <mutex>

#include <unistd.h>

namespace trafo {
namespace {

// Shared with the signal handlers, hence globals of the types that a handler may touch.
volatile std::sig_atomic_t gInterrupted = 0;
volatile std::sig_atomic_t gHungUp = 0;
volatile std::sig_atomic_t gTerminalFd = -1;  // -1 while gTerminalModes holds nothing valid
termios gTerminalModes{};

void NoteInterrupt(int) {
  gInterrupted = 1;
}
void NoteHangUp(int) {
  gHungUp = 1;
}

// Restores the terminal, then lets the signal end the process as it would have without us.
void EndBySignal(int signal) {
  const int fd = gTerminalFd;
  if (fd >= 0) {
    tcsetattr(fd, TCSANOW, &gTerminalModes);
    const char reset[] = "\x1b[0m";
    [[maybe_unused]] const ssize_t written = write(fd, reset, sizeof reset - 1);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered as soon as this handler returns and unblocks it
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction previous {};
  sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocking calls return EINTR
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallTerminalSignals() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    Install(SIGINT, NoteInterrupt);
    Install(SIGHUP, NoteHangUp);
    Install(SIGTERM, EndBySignal);
    Install(SIGQUIT, EndBySignal);
  });
}

void RememberTerminal(int fd, const termios& modes) {
  gTerminalFd = -1;  // a handler running now must not see half-copied modes
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTerminalModes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTerminalFd = fd;
}

void ForgetTerminal(int fd) {
  if (gTerminalFd == fd) gTerminalFd = -1;
}

bool TakePendingBreak() {
  const bool pending = gInterrupted != 0 || gHungUp != 0;
  gInterrupted = 0;
  gHungUp = 0;
  return pending;
}

}  // namespace trafo
