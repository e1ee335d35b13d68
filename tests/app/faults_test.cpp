// Faults a user meets, each through the whole program on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/app/sample_data.h"

namespace trafo::testing {
namespace {

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
    WriteFile(dir.Path("data.txt"), kSampleData);
  }
  void TearDown() override { Close(session); }

  // Starts the program and answers up to the report file's name, the data from `dataName`.
  void RunUpTo(const PtyOptions& options, const std::string& program, const std::string& dataName,
               const std::string& reportName) {
    session = StartProgram(options, program);
    before = session.users;
    for (const auto& [prompt, keys] : std::vector<std::pair<std::string, std::string>>{
             {"(введите T)", "b\r"},
             {"(введите V)", "m\r"},
             {"(Y/N)?", "y\r"},
             {"Введите имя входного файла? ", dataName + "\r"},
             {"Введите имя выходного файла? ", reportName + "\r"}}) {
      if (prompt == "Введите имя выходного файла? " && reportName.empty()) break;
      ASSERT_TRUE(Answer(session, prompt, keys));
    }
  }
  void RunUpTo(const std::string& dataName, const std::string& reportName) {
    RunUpTo({dir.path(), "", false}, TrafoBinary(), dataName, reportName);
  }

  TempDir dir;
  PtySession session;
  termios before{};
};

// A place where the user nobody can run the program and read the data, with a folder that it
// cannot write; not needed (and the run is the test's own user) when the test does not run as
// root, since root could write there.
struct UnprivilegedPlace {
  UnprivilegedPlace() {
    if (getuid() != 0) {
      own = std::make_unique<TempDir>();
      options.workdir = own->path();
    } else {
      try {
        shared = std::make_unique<TempDir>(TempDir::Access::kShared);
        program = std::make_unique<SharedProgram>(TrafoBinary());
        missing = NobodyCannotRun(program->path());
      } catch (const std::exception& e) {
        missing = e.what();
      }
      if (!missing.empty()) return;
      options.workdir = shared->path();
      programPath = program->path();
      options.asNobody = true;
    }
    WriteFile(options.workdir + "/data.txt", kSampleData);
    chmod((options.workdir + "/data.txt").c_str(), 0644);
    mkdir((options.workdir + "/locked").c_str(), 0555);
  }
  std::unique_ptr<TempDir> own, shared;
  std::unique_ptr<SharedProgram> program;
  std::string missing;  // why the program cannot run as nobody here
  PtyOptions options{"", "", false};
  std::string programPath = TrafoBinary();
};

TEST_F(Faults, FilesThatCannotBeUsedStopWithTheSystemsNumber) {
  mkdir(dir.Path("folder").c_str(), 0755);
  const UnprivilegedPlace unprivileged;
  // A full device of the test's own (1, 7 as on Linux): no system path that a faulty build could
  // replace.
  const std::string noFullDevice =
      mknod(dir.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0
          ? ""
          : "mknod of a full device is not permitted here";
  const std::string none;
  struct Row {
    const char* what;
    PtyOptions options;
    std::string program;
    std::string data;
    std::string report;
    const std::string& missing;  // empty, or why this system cannot run the row
    const char* message;
    int status;
  };
  const Row rows[] = {
      {"a report in a folder without write permission", unprivileged.options,
       unprivileged.programPath, "data.txt", "locked/report.txt", unprivileged.missing,
       "Runtime error 013 at ", 13},
      {"a full device as the report",
       {dir.path(), "", false},
       TrafoBinary(),
       "data.txt",
       "full",
       noFullDevice,
       "Runtime error 028 at ",
       28},
      {"a folder as the data file",
       {dir.path(), "", false},
       TrafoBinary(),
       "folder",
       "",
       none,
       "Runtime error 021 at ",
       21},
  };
  std::string notRun;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!row.missing.empty()) {
      notRun += std::string(row.what) + " (" + row.missing + "); ";
      continue;
    }
    RunUpTo(row.options, row.program, row.data, row.report);
    EXPECT_TRUE(WaitFor(session, row.message)) << session.screen;
    EXPECT_EQ(WaitExit(session), row.status);
    EXPECT_TRUE(SameModes(TerminalModes(session), before));
    Close(session);
  }
  if (!notRun.empty()) GTEST_SKIP() << "not run here: " << notRun;
}

TEST_F(Faults, ANameLongerThan79CharactersStopsWithENAMETOOLONG) {
  const std::string data80(80, 'n');
  WriteFile(dir.Path(data80.substr(0, 79)), kSampleData);
  const std::string report80 = "report-" + std::string(73, 'r');
  struct Row {
    const char* what;
    std::string data;
    std::string report;
  };
  const Row rows[] = {
      {"a data file's name", data80, ""},
      {"a report's name", "data.txt", report80},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RunUpTo(row.data, row.report);
    EXPECT_TRUE(WaitFor(session, "Runtime error 036 at ")) << session.screen;
    EXPECT_TRUE(WaitFor(session, "File name too long")) << session.screen;
    EXPECT_EQ(WaitExit(session), 36);
    EXPECT_TRUE(SameModes(TerminalModes(session), before));
    Close(session);
  }
  // No file under a name the user did not type.
  EXPECT_FALSE(std::filesystem::exists(dir.Path(report80.substr(0, 79))));
  EXPECT_FALSE(std::filesystem::exists(dir.Path(report80)));
}

TEST_F(Faults, TerminalClosingEndsTheRun) {
  session = StartTrafo({dir.path(), "", false});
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
