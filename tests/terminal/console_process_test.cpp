// The console in a process of its own: as the controlling terminal, and ended by a signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/stop.h"
#include "terminal/console.h"
#include "tests/testing/pty.h"

namespace trafo {
namespace {

using testing::ClosePseudoTerminal;
using testing::DrainMaster;
using testing::InKeyMode;
using testing::milliseconds;
using testing::ModesOf;
using testing::OpenPseudoTerminal;
using testing::PseudoTerminal;
using testing::SameModes;
using testing::StartChild;
using testing::WaitChild;
using testing::WaitUntil;

constexpr milliseconds kChildLimit{5000};
// The child's exit status when a BreakRequest reached it, distinct from 0 (key left waiting), 1
// (key gone) and 98 (set-up failed).
constexpr int kChildBroke = 42;

// Set while the program's statics are initialized, so before a test body runs or a child is
// started.
const bool kCLocale = [] { return setenv("LC_ALL", "C", 1) == 0; }();

// Makes the pseudo-terminal this child's controlling terminal, in a session of its own.
bool TakeAsControllingTerminal(const PseudoTerminal& pty) {
  // Only a session leader without a controlling terminal can acquire one, so setsid comes before
  // TIOCSCTTY. From then on /dev/tty names this pseudo-terminal, and Ctrl-C typed at it can reach
  // this child as SIGINT.
  if (setsid() < 0) return false;
  const int fd = open(pty.slaveName.c_str(), O_RDWR);
  return fd >= 0 && ioctl(fd, TIOCSCTTY, 0) == 0;
}

TEST(ConsoleProcess, WaitKeyOnTheControllingTerminal) {
  if (const std::string why = testing::PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(kCLocale);
  const struct {
    std::string key;
    int status;
    const char* reason;
  } rows[] = {
      {"x", 0, "a letter ends the wait and is left waiting"},
      {"\x03", kChildBroke, "Ctrl-C arrives as SIGINT and breaks the wait"},
      {"\x1c", 0, "Ctrl-\\ is a key, not the quit signal"},
      // The group has no shell, so the kernel drops the stop; the wait goes on to the next key.
      {"\x1ax", 0, "Ctrl-Z suspends and is no key"},
  };
  for (const auto& row : rows) {
    PseudoTerminal pty = OpenPseudoTerminal();
    ASSERT_GE(pty.slave, 0);
    const termios before = ModesOf(pty.slave);
    const pid_t child = StartChild([&] {
      if (!TakeAsControllingTerminal(pty)) return 98;
      Console con;
      ConsoleOpen(con);  // /dev/tty: the terminal just taken
      int status = 0;
      try {
        ConsoleWaitKey(con);
        // The wait must not take the key: if it did, nothing would be waiting here and the child
        // would end with 1.
        status = ConsoleKeyPressed(con) ? 0 : 1;
      } catch (const BreakRequest&) {
        status = kChildBroke;
      }
      ConsoleRestore(con);
      return status;
    });
    EXPECT_TRUE(WaitUntil([&] { return InKeyMode(pty.slave); }, kChildLimit)) << row.reason;
    ASSERT_EQ(write(pty.master, row.key.data(), row.key.size()),
              static_cast<ssize_t>(row.key.size()));
    const int status = WaitChild(child, kChildLimit);
    ASSERT_TRUE(WIFEXITED(status)) << row.reason;
    EXPECT_EQ(WEXITSTATUS(status), row.status) << row.reason;
    const std::string shown = DrainMaster(pty.master);
    // ConsoleRestore sends the attribute reset in both cases; a break puts ^C and a line end
    // before it. The key itself is not echoed.
    EXPECT_EQ(shown, row.status == kChildBroke ? "^C\r\n\x1b[0m" : "\x1b[0m") << row.reason;
    EXPECT_TRUE(SameModes(ModesOf(pty.slave), before)) << row.reason;
    ClosePseudoTerminal(pty);
  }
}

TEST(ConsoleProcess, AnEndingSignalRestoresTheTerminalFirst) {
  if (const std::string why = testing::PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(kCLocale);
  for (const int signal : {SIGTERM, SIGQUIT}) {
    PseudoTerminal pty = OpenPseudoTerminal();
    ASSERT_GE(pty.slave, 0);
    const termios before = ModesOf(pty.slave);
    const pid_t child = StartChild([&] {
      // SIGQUIT's default action dumps core; a limit of zero keeps the test from writing a core
      // file.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      Console con;
      ConsoleOpenOn(con, pty.slave);
      ConsoleReadLine(con);
      return 0;
    });
    EXPECT_TRUE(WaitUntil([&] { return InKeyMode(pty.slave); }, kChildLimit)) << strsignal(signal);
    // Sent after the wait for key mode, so that the modes compared below really had to be put
    // back.
    kill(child, signal);
    const int status = WaitChild(child, kChildLimit);
    // A handler that restored the terminal and then called exit would fail here: the parent has to
    // see death by the signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal);
    EXPECT_EQ(WTERMSIG(status), signal) << "the process ends by the signal itself";
    EXPECT_TRUE(SameModes(ModesOf(pty.slave), before)) << strsignal(signal);
    EXPECT_EQ(DrainMaster(pty.master), "\x1b[0m") << strsignal(signal);
    ClosePseudoTerminal(pty);
  }
}

TEST(ConsoleProcess, NoControllingTerminalIsTheRunTimeStop) {
  const pid_t child = StartChild([] {
    // A new session starts without a controlling terminal, so opening /dev/tty fails there.
    if (setsid() < 0) return 98;
    Console con;
    try {
      ConsoleOpen(con);
    } catch (const RuntimeStop& stop) {
      // An exit status keeps just the low eight bits, which is enough for ENXIO.
      return stop.code;
    }
    return 0;
  });
  const int status = WaitChild(child, kChildLimit);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ENXIO) << "the system's error number for a missing /dev/tty";
}

}  // namespace
}  // namespace trafo
