/*
 * Runs the console on the slave side of a pseudo-terminal while the test plays the user on the
 * master side, typing keys there and draining what the console wrote. The fixture opens and clears
 * the console and records the terminal modes; the tests then compare echo, returned line and modes
 * with what they expect. Ctrl-C, a signal or a vanished terminal reaches the caller as a
 * BreakRequest. Output left undrained would show up in the next comparison.
 */
#include "terminal/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "support/stop.h"
#include "tests/terminal/key_rows.h"
#include "tests/testing/pty.h"
#include "text/cp866.h"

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
using testing::TypeDuring;
using testing::WaitUntil;

// The tests run under a C locale, whose plain ASCII the console takes as UTF-8.
const bool kCLocale = [] { return setenv("LC_ALL", "C", 1) == 0; }();

// One opened console per test: GoogleTest builds a fresh fixture each time, so typed keys and
// colours do not pass from one test to the next.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kCLocale);
    if (const std::string why = testing::PseudoTerminalsMissing(); !why.empty())
      GTEST_SKIP() << why;
    pty = OpenPseudoTerminal();
    ASSERT_GE(pty.slave, 0);
    ConsoleOpenOn(con, pty.slave);
    ConsoleClear(con);  // the attribute is now known: later output carries no colour change
    DrainMaster(pty.master);
    // Recorded after opening: these are the modes between operations, which each read or wait has
    // to bring back.
    before = ModesOf(pty.slave);
  }
  void TearDown() override {
    // GoogleTest calls TearDown after a skipped or failed SetUp too, so this can run on a console
    // that was never opened.
    ConsoleRestore(con);
    ClosePseudoTerminal(pty);
  }

  // Reads a line while `keys` are typed; `line` stays "BREAK" when a break ended the read.
  struct Read {
    std::string line = "BREAK";
    // What TypeDuring returned; the tests want false, meaning that the read ended by itself.
    bool brokenOff = false;
  };
  // Swallows the BreakRequest, so a caller tells a break from a line by the text: a line that was
  // read ends in CR LF and cannot equal BREAK.
  Read ReadWhileTyping(const std::vector<std::string>& keys,
                       const std::function<void()>& afterTyping = {}) {
    Read read;
    read.brokenOff = TypeDuring(
        pty, keys,
        [&] {
          try {
            read.line = ConsoleReadLine(con);
          } catch (const BreakRequest&) {
          }
        },
        afterTyping);
    return read;
  }

  PseudoTerminal pty;
  Console con;
  termios before{};
};

TEST_F(ConsoleTest, ReadsEditedLines) {
  for (const testing::KeyRow& row : testing::kEditingKeys) {
    const Read read = ReadWhileTyping(row.keys);
    EXPECT_FALSE(read.brokenOff) << row.reason;
    EXPECT_EQ(read.line, row.line + "\r\n") << row.reason;
    EXPECT_EQ(DrainMaster(pty.master), row.echo) << row.reason;
    EXPECT_TRUE(SameModes(ModesOf(pty.slave), before)) << row.reason;
  }
}

TEST_F(ConsoleTest, LinesTypedAheadStayForTheNextRead) {
  // Both lines arrive in one go. The first read may take no more than "1 2\r"; the second gets no
  // keys and can end only through the "3\r" left behind.
  EXPECT_FALSE(ReadWhileTyping({"1 2\r3\r"}).brokenOff);
  std::string second;
  EXPECT_FALSE(TypeDuring(pty, {}, [&] { second = ConsoleReadLine(con); }));
  EXPECT_EQ(second, "3\r\n");
}

TEST_F(ConsoleTest, CtrlCBreaksTheLine) {
  const Read read = ReadWhileTyping({"ab\x03"});
  EXPECT_FALSE(read.brokenOff);
  EXPECT_EQ(read.line, "BREAK");
  EXPECT_EQ(DrainMaster(pty.master), "ab^C\r\n");
  EXPECT_TRUE(SameModes(ModesOf(pty.slave), before));
}

TEST_F(ConsoleTest, ATerminalThatGoesAwayBreaksEveryInput) {
  const Read read = ReadWhileTyping({"ab"}, [&] {
    std::this_thread::sleep_for(milliseconds(100));
    close(pty.master);
  });
  // Already closed above; TearDown must not be handed the old descriptor number, which may since
  // belong to something else.
  pty.master = -1;
  EXPECT_FALSE(read.brokenOff) << "the read did not end when the terminal went away";
  EXPECT_EQ(read.line, "BREAK");
  // Unlike a signal, which breaks one operation, a lost terminal breaks each of these in turn,
  // output included.
  const std::function<void()> laterOperations[] = {
      [&] { ConsoleReadLine(con); },
      [&] { ConsoleWaitKey(con); },
      [&] { ConsoleKeyPressed(con); },
      [&] { ConsoleWrite(con, "x"); },
  };
  for (const auto& operation : laterOperations) {
    bool broke = false;
    EXPECT_FALSE(TypeDuring(pty, {}, [&] {
      try {
        operation();
      } catch (const BreakRequest&) {
        broke = true;
      }
    }));
    EXPECT_TRUE(broke);
  }
}

TEST_F(ConsoleTest, KeyPressedLeavesTheKey) {
  EXPECT_FALSE(ConsoleKeyPressed(con));
  ASSERT_EQ(write(pty.master, "x", 1), 1);
  // A byte written to the master need not be readable on the slave at once, so the test polls.
  EXPECT_TRUE(WaitUntil([&] { return ConsoleKeyPressed(con); }, milliseconds(2000)));
  EXPECT_TRUE(ConsoleKeyPressed(con)) << "the first test took the key";
  EXPECT_TRUE(SameModes(ModesOf(pty.slave), before));
  EXPECT_EQ(ReadWhileTyping({"\r"}).line, "x\r\n");
}

TEST_F(ConsoleTest, WaitKeyReturnsWithTheKeyLeft) {
  // A key that is already waiting.
  ASSERT_EQ(write(pty.master, "y", 1), 1);
  ASSERT_TRUE(WaitUntil([&] { return ConsoleKeyPressed(con); }, milliseconds(2000)));
  // No keys are typed here, so the wait can end only through the y already there.
  EXPECT_FALSE(TypeDuring(pty, {}, [&] { ConsoleWaitKey(con); }));
  EXPECT_TRUE(SameModes(ModesOf(pty.slave), before));
  EXPECT_EQ(ReadWhileTyping({"\r"}).line, "y\r\n");
  // A key that comes during the wait.
  EXPECT_FALSE(TypeDuring(pty, {"z"}, [&] { ConsoleWaitKey(con); }));
  EXPECT_TRUE(SameModes(ModesOf(pty.slave), before));
  EXPECT_EQ(ReadWhileTyping({"\r"}).line, "z\r\n");
}

TEST_F(ConsoleTest, ASignalBreaksAtTheNextOperation) {
  const struct {
    int signal;
    const char* operation;
    std::function<void()> run;
  } rows[] = {
      {SIGINT, "write", [&] { ConsoleWrite(con, "x"); }},
      {SIGINT, "write a line", [&] { ConsoleWriteLine(con, "x"); }},
      {SIGINT, "write typed text", [&] { ConsoleWriteTyped(con, "x"); }},
      {SIGINT, "clear", [&] { ConsoleClear(con); }},
      {SIGINT, "read a line", [&] { ConsoleReadLine(con); }},
      {SIGINT, "test for a key", [&] { ConsoleKeyPressed(con); }},
      {SIGINT, "wait for a key", [&] { ConsoleWaitKey(con); }},
      {SIGHUP, "write", [&] { ConsoleWrite(con, "x"); }},
      {SIGHUP, "read a line", [&] { ConsoleReadLine(con); }},
  };
  for (const auto& row : rows) {
    // raise returns after the handler has run, so the signal is noted while no console operation
    // is active.
    raise(row.signal);  // as if it came during the computation
    bool broke = false;
    EXPECT_FALSE(TypeDuring(pty, {}, [&] {
      try {
        row.run();
      } catch (const BreakRequest&) {
        broke = true;
      }
    })) << row.operation;
    EXPECT_TRUE(broke) << strsignal(row.signal) << ", then " << row.operation;
    // No x and no clear sequence: the break comes before the operation's own output.
    EXPECT_EQ(DrainMaster(pty.master), "^C\r\n") << row.operation;
    EXPECT_TRUE(SameModes(ModesOf(pty.slave), before)) << row.operation;
  }
  ConsoleWrite(con, "ok");  // a break is honoured once
  EXPECT_EQ(DrainMaster(pty.master), "ok");
}

TEST_F(ConsoleTest, ASignalDuringALineBreaksIt) {
  // A signal sent to the whole process may be handled on another thread and leave the blocked read
  // undisturbed; pthread_kill aims at the reading one.
  const pthread_t reader = pthread_self();
  for (const int signal : {SIGINT, SIGHUP}) {
    const Read read = ReadWhileTyping({"ab"}, [&] {
      std::this_thread::sleep_for(milliseconds(100));
      pthread_kill(reader, signal);
    });
    EXPECT_FALSE(read.brokenOff) << strsignal(signal);
    EXPECT_EQ(read.line, "BREAK") << strsignal(signal);
    EXPECT_EQ(DrainMaster(pty.master), "ab^C\r\n") << strsignal(signal);
    EXPECT_TRUE(SameModes(ModesOf(pty.slave), before)) << strsignal(signal);
  }
}

TEST_F(ConsoleTest, WritesCodePage866TextsInTheTerminalSet) {
  EXPECT_TRUE(con.utf8) << "a C locale is taken as UTF-8";
  ConsoleWrite(con, "Введите имя выходного файла? "_cp866);
  EXPECT_EQ(DrainMaster(pty.master), "Введите имя выходного файла? ");
  ConsoleWriteLine(con, "Для выхода нажми любую клавишу ..."_cp866);
  EXPECT_EQ(DrainMaster(pty.master), "Для выхода нажми любую клавишу ...\r\n");
  ConsoleWriteTyped(con, "отчет\xff.txt");  // typed bytes go out as they are
  EXPECT_EQ(DrainMaster(pty.master), "отчет\xff.txt");
}

TEST_F(ConsoleTest, ColoursAreEcma48Attributes) {
  // The setters write nothing by themselves. Clear sends one sequence with the attribute, and low
  // intensity turns bright white (1;37) into plain 37.
  ConsoleSetBackground(con, Color::kBlack);
  ConsoleSetForeground(con, Color::kWhite);
  ConsoleLowIntensity(con);
  ConsoleClear(con);
  EXPECT_EQ(DrainMaster(pty.master), "\x1b[0;37;40m\x1b[2J\x1b[H") << "light grey on black";

  // Each sequence starts with 0 to drop the old attribute, adds 1 for a bright foreground, then
  // gives the foreground from 30 to 37 and the background from 40 to 47. Light green on light red
  // becomes 0;1;32;41: the background loses its brightness.
  const struct {
    Color background;
    Color foreground;
    const char* sgr;
    const char* reason;
  } rows[] = {
      {Color::kBlack, Color::kWhite, "\x1b[0;1;37;40m", "bright colours add SGR 1"},
      {Color::kBlue, Color::kYellow, "\x1b[0;1;33;44m", "yellow is bright brown"},
      {Color::kCyan, Color::kBrown, "\x1b[0;33;46m", "the screen's colour order differs"},
      {Color::kLightRed, Color::kLightGreen, "\x1b[0;1;32;41m", "no bright background"},
      {Color::kMagenta, Color::kDarkGray, "\x1b[0;1;30;45m", "dark grey is bright black"},
  };
  for (const auto& row : rows) {
    ConsoleSetBackground(con, row.background);
    ConsoleSetForeground(con, row.foreground);
    ConsoleWrite(con, "x");
    EXPECT_EQ(DrainMaster(pty.master), std::string(row.sgr) + "x") << row.reason;
    ConsoleWrite(con, "y");
    EXPECT_EQ(DrainMaster(pty.master), "y") << row.reason << ": the attribute is told once";
    // Clear repeats the attribute even when it is already in force.
    ConsoleClear(con);
    EXPECT_EQ(DrainMaster(pty.master), std::string(row.sgr) + "\x1b[2J\x1b[H") << row.reason;
  }
}

TEST_F(ConsoleTest, RestorePutsTheModesBackOnce) {
  // Modes changed directly on the terminal, so that the restore has something to undo.
  termios changed = before;
  changed.c_lflag &= ~(ICANON | ECHO);
  tcsetattr(pty.slave, TCSANOW, &changed);
  ConsoleRestore(con);
  EXPECT_TRUE(SameModes(ModesOf(pty.slave), before));
  EXPECT_EQ(DrainMaster(pty.master), "\x1b[0m");
  ConsoleRestore(con);
  EXPECT_EQ(DrainMaster(pty.master), "") << "a second restore does nothing";
  EXPECT_NE(fcntl(pty.slave, F_GETFD), -1) << "a terminal the console does not own stays open";
}

TEST(ConsoleOpen, ANonTerminalIsTheRunTimeStop) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  Console con;
  try {
    // A pipe has no terminal modes, so the system answers ENOTTY, which becomes the stop's code.
    ConsoleOpenOn(con, pipeEnds[0]);
    FAIL() << "opened a pipe as the console";
  } catch (const RuntimeStop& stop) {
    EXPECT_EQ(stop.code, ENOTTY);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace trafo
