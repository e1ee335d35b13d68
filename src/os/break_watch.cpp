#include "os/break_watch.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <poll.h>

#include "support/stop.h"

namespace trafo {
namespace {

std::atomic<int> gTerminal{-1};

}  // namespace

SignalsBlocked::SignalsBlocked(std::initializer_list<int> signals) {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : signals) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, &open);
}

SignalsBlocked::~SignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &open, nullptr);
}

void WatchTerminal(int fd) {
  gTerminal.store(fd, std::memory_order_relaxed);
}

int WatchedTerminal() {
  return gTerminal.load(std::memory_order_relaxed);
}

bool TerminalHungUp() {
  const int fd = WatchedTerminal();
  if (fd < 0) return false;
  pollfd p{fd, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void AwaitReady(int fd, short events, int timeoutMs) {
  const SignalsBlocked blocked({SIGINT, SIGHUP});
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  for (;;) {
    HonourBreak();
    const int terminal = WatchedTerminal();
    pollfd p[2] = {{fd, events, 0}, {terminal, 0, 0}};
    const int ready =
        ppoll(p, terminal >= 0 ? 2 : 1, timeoutMs < 0 ? nullptr : &limit, &blocked.open);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;  // the time passed, or the call itself failed: the caller goes on
    if (terminal >= 0 && (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      NoteBreak(BreakKind::kHangUp);
      throw BreakRequest{};
    }
    if (p[0].revents != 0) return;
  }
}

}  // namespace trafo
