// Faults a user meets, each through the whole program on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/app/sample_data.h"

namespace trafo::testing {
namespace {

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir();
    chmod(dir.c_str(), 0777);  // the unprivileged runs work here too
    WriteFile(dir + "/data.txt", kSampleData);
    chmod((dir + "/data.txt").c_str(), 0644);
  }
  void TearDown() override { Close(session); }

  // Starts the program and answers up to the report file's name, the data from `dataName`.
  void RunUpTo(const std::string& dataName, const std::string& reportName, bool asNobody = false) {
    session = StartTrafo({dir, "", asNobody});
    before = TerminalModes(session);
    for (const auto& [prompt, keys] : std::vector<std::pair<std::string, std::string>>{
             {"(введите T)", "b\r"},
             {"(введите V)", "m\r"},
             {"(Y/N)?", "y\r"},
             {"Введите имя входного файла? ", dataName + "\r"},
             {"Введите имя выходного файла? ", reportName + "\r"}}) {
      if (prompt == "Введите имя выходного файла? " && reportName.empty()) break;
      ASSERT_TRUE(WaitFor(session, prompt)) << session.screen;
      Type(session, keys);
    }
  }

  std::string dir;
  PtySession session;
  termios before{};
};

TEST_F(Faults, FilesThatCannotBeUsedStopWithTheSystemsNumber) {
  mkdir((dir + "/locked").c_str(), 0555);
  mkdir((dir + "/folder").c_str(), 0755);
  struct Row {
    const char* what;
    std::string data;
    std::string report;
    bool asNobody;
    const char* message;
    int status;
  };
  const Row rows[] = {
      {"a report in a folder without write permission", "data.txt", "locked/report.txt", true,
       "Runtime error 013 at ", 13},
      {"a full device as the report", "data.txt", "/dev/full", false, "Runtime error 028 at ", 28},
      {"a folder as the data file", "folder", "", false, "Runtime error 021 at ", 21},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RunUpTo(row.data, row.report, row.asNobody);
    EXPECT_TRUE(WaitFor(session, row.message)) << session.screen;
    EXPECT_EQ(WaitExit(session), row.status);
    EXPECT_TRUE(SameModes(TerminalModes(session), before));
    Close(session);
  }
}

TEST_F(Faults, OnlyTheFirst79CharactersOfANameAreUsed) {
  const std::string name79(79, 'n');
  WriteFile(dir + "/" + name79, kSampleData);
  RunUpTo(name79 + "-ignored", "report-" + std::string(90, 'r'));
  ASSERT_TRUE(WaitFor(session, "Для выхода нажми любую клавишу ...")) << session.screen;
  // The message repeats the name as typed; the file carries its first 79 characters.
  EXPECT_NE(session.screen.find("report-" + std::string(90, 'r')), std::string::npos);
  Type(session, "\r");
  EXPECT_EQ(WaitExit(session), 0);
  EXPECT_EQ(ReadFile(dir + "/report-" + std::string(72, 'r')).size() > 0, true);
}

TEST_F(Faults, TerminalClosingEndsTheRun) {
  session = StartTrafo({dir, ""});
  ASSERT_TRUE(WaitFor(session, "(введите T)"));
  close(session.master);
  session.master = -1;
  // The program notices the terminal is gone and ends, without spinning on it.
  EXPECT_EQ(WaitExit(session, 10000), 255);
}

TEST_F(Faults, SigtermDuringAKeyWaitRestoresTheTerminal) {
  RunUpTo("data.txt", "report.txt");
  ASSERT_TRUE(WaitFor(session, "Для выхода нажми любую клавишу ...")) << session.screen;
  Pause(session, 100);
  kill(session.pid, SIGTERM);
  EXPECT_EQ(WaitExit(session), 128 + SIGTERM);
  EXPECT_TRUE(SameModes(TerminalModes(session), before));
  EXPECT_NE(session.screen.rfind("\x1b[0m"), std::string::npos);
}

}  // namespace
}  // namespace trafo::testing
