// trafo-batch's outputs under signals and faults: nothing half-written is left, and an output that
// would destroy an input or the other output is refused before anything is read or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/sample_data.h"
#include "tests/testing/pty.h"
#include "tests/testing/temp_dir.h"

namespace trafo::testing {
namespace {

bool AnyHidden(const TempDir& dir) {
  const std::vector<std::string> names = dir.Names();
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; });
}

struct Ended {
  int status = -1;
  std::string err;
};

class BatchOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
    WriteFile(dir.Path("data.txt"), kSampleData);
    WriteFile(dir.Path("old.csv"), "old\n");
  }
  PtySession Start(const std::vector<std::string>& arguments, const std::string& stdinPath = "",
                   const std::string& stdoutPath = "") {
    Launch launch;
    launch.program = TRAFO_BATCH_BINARY;
    launch.arguments = arguments;
    launch.workdir = dir.path();
    launch.stdinPath = stdinPath;
    launch.stdoutPath = stdoutPath;
    launch.stderrPath = err.Path("stderr");
    return StartLaunch(launch);
  }
  Ended RunToEnd(const std::vector<std::string>& arguments, const std::string& stdinPath = "",
                 const std::string& stdoutPath = "") {
    PtySession session = Start(arguments, stdinPath, stdoutPath);
    Ended run;
    run.status = WaitExit(session);
    Close(session);
    run.err = ReadFile(err.Path("stderr"));
    return run;
  }
  TempDir dir;
  TempDir err;  // the standard error, outside the folder whose names the tests compare
};

TEST_F(BatchOutputs, EveryEndingSignalRemovesTheTemporaries) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    const std::vector<std::string> before = dir.Names();
    PtySession session =
        Start({"-t", "shell", "-c", "mass", "-j", "1", "--sweep", "F=50:2000:100000", "-f", "csv",
               "-o", "old.csv", "--plot", "chart.svg", "data.txt"});
    ASSERT_TRUE(WaitUntil([&] { return AnyHidden(dir); }, milliseconds(10000)));
    kill(session.pid, signal);
    EXPECT_EQ(WaitExit(session), 128 + signal);
    Close(session);
    EXPECT_EQ(dir.Names(), before);
    EXPECT_EQ(ReadFile(dir.Path("old.csv")), "old\n");
  }
}

TEST_F(BatchOutputs, AnOutputThatFailsLeavesTheOtherAsItWas) {
  mkdir(dir.Path("folder").c_str(), 0755);
  const std::vector<std::string> before = dir.Names();
  const Ended run = RunToEnd({"-t", "shell", "-c", "mass", "--sweep", "F=50:400:3", "-f", "csv",
                              "-o", "old.csv", "--plot", "folder", "data.txt"});
  EXPECT_EQ(run.status, 74);
  EXPECT_NE(run.err.find("trafo-batch: folder: Is a directory"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir.Path("old.csv")), "old\n");
  EXPECT_EQ(dir.Names(), before);
}

TEST_F(BatchOutputs, AnOutputThatIsAnInputOrTheOtherOutputIsAUsageError) {
  symlink("data.txt", dir.Path("alias.txt").c_str());
  symlink("chart.svg", dir.Path("dangling.svg").c_str());
  WriteFile(dir.Path("shown.csv"), "");  // made by the shell's redirection
  const std::vector<std::string> sweep = {"--sweep", "F=50:400:3"};
  struct Row {
    const char* what;
    std::vector<std::string> outputs;
    std::string data = "data.txt";
    std::string stdinName;   // in the folder; empty: the terminal
    std::string stdoutName;  // likewise
  };
  const Row rows[] = {
      {"the data file itself", {"-o", "data.txt"}, "data.txt", "", ""},
      {"the data file by another spelling", {"-o", "./data.txt"}, "data.txt", "", ""},
      {"a link to the data file", {"-o", "alias.txt"}, "data.txt", "", ""},
      {"the chart on the data file", {"-o", "out.csv", "--plot", "data.txt"}, "data.txt", "", ""},
      {"the chart on the output by another spelling",
       {"-o", "a.svg", "--plot", "./a.svg"},
       "data.txt",
       "",
       ""},
      {"the data file read from the standard input", {"-o", "data.txt"}, "-", "data.txt", ""},
      {"the chart on the standard output", {"--plot", "shown.csv"}, "data.txt", "", "shown.csv"},
      {"a dangling link and the file it would make",
       {"-o", "dangling.svg", "--plot", "chart.svg"},
       "data.txt",
       "",
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::string> before = dir.Names();
    std::vector<std::string> args = {"-t", "shell", "-c", "mass", "-f", "csv"};
    args.insert(args.end(), sweep.begin(), sweep.end());
    args.insert(args.end(), row.outputs.begin(), row.outputs.end());
    args.push_back(row.data);
    const Ended run = RunToEnd(args, row.stdinName.empty() ? "" : dir.Path(row.stdinName),
                               row.stdoutName.empty() ? "" : dir.Path(row.stdoutName));
    EXPECT_EQ(run.status, 64) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ReadFile(dir.Path("data.txt")), kSampleData);
    EXPECT_EQ(ReadFile(dir.Path("old.csv")), "old\n");
    EXPECT_EQ(dir.Names(), before);
  }
}

// The hidden names in the folder.
std::vector<std::string> HiddenNames(const std::string& folder) {
  std::vector<std::string> hidden;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') hidden.push_back(name);
  }
  std::sort(hidden.begin(), hidden.end());
  return hidden;
}

// The one hidden name of `folder` that is not in `known`, once there is one.
std::string NewHiddenName(const std::string& folder, const std::vector<std::string>& known) {
  std::string found;
  WaitUntil(
      [&] {
        for (const std::string& name : HiddenNames(folder)) {
          if (std::find(known.begin(), known.end(), name) == known.end()) found = name;
        }
        return !found.empty();
      },
      milliseconds(10000));
  return found;
}

void MakeOld(const std::string& path) {
  const timespec twoMinutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), twoMinutesAgo, 0), 0) << path;
}

// A temporary that SIGKILL left behind goes with the next run into its folder, once it is a
// minute old. What stays: one of a living run (its lock held), a young one, and every file of the
// user's, also one named as a temporary would be but without the programs' mark.
TEST_F(BatchOutputs, OnlyTheProgramsOwnStaleTemporariesAreRemoved) {
  const std::vector<std::string> longRun = {
      "-t", "shell", "-c", "mass", "-j", "1", "--sweep", "F=50:2000:100000", "-f", "csv", "-o"};
  const auto start = [&](const std::string& output) {
    std::vector<std::string> arguments = longRun;
    arguments.push_back(output);
    arguments.push_back("data.txt");
    return Start(arguments);
  };
  // Left by SIGKILL: `count` temporaries, each a run's.
  const auto killed = [&](int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
      PtySession session = start("old.csv");
      std::vector<std::string> known = HiddenNames(dir.path());
      names.push_back(NewHiddenName(dir.path(), known));
      kill(session.pid, SIGKILL);
      EXPECT_EQ(WaitExit(session), 128 + SIGKILL);
      Close(session);
    }
    return names;
  };
  const std::vector<std::string> left = killed(3);
  ASSERT_EQ(left.size(), 3u);
  ASSERT_FALSE(left[0].empty() || left[1].empty() || left[2].empty()) << "SIGKILL leaves them";
  const std::string& stale = left[0];
  const std::string& young = left[1];
  // The user's own file under the name of a temporary.
  const std::string& named = left[2];
  unlink(dir.Path(named).c_str());
  WriteFile(dir.Path(named), "the user's\n");
  // Where the file system keeps no extended attributes, the name is the only mark there is.
  const bool marked = setxattr(dir.Path("data.txt").c_str(), "user.probe", "1", 1, 0) == 0;
  PtySession living = start("living.csv");
  const std::string held = NewHiddenName(dir.path(), left);
  ASSERT_FALSE(held.empty());
  for (const std::string& name : {stale, named, held}) MakeOld(dir.Path(name));
  for (const char* name : {".trafo-backup", ".trafo-config"}) {
    WriteFile(dir.Path(name), "the user's\n");
    MakeOld(dir.Path(name));
  }

  const Ended run =
      RunToEnd({"-t", "shell", "-c", "mass", "-f", "csv", "-o", "new.csv", "data.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> kept = {".trafo-backup", ".trafo-config", young, held};
  if (marked) kept.push_back(named);
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> hidden = HiddenNames(dir.path());
  if (!marked) std::erase(hidden, named);
  EXPECT_EQ(hidden, kept);
  EXPECT_EQ(ReadFile(dir.Path(".trafo-backup")), "the user's\n");
  kill(living.pid, SIGTERM);
  EXPECT_EQ(WaitExit(living), 128 + SIGTERM);
  Close(living);
  if (!marked) GTEST_SKIP() << "no user extended attributes here: a name alone marks a temporary";
}

// The same in TMPDIR, where an output written in place has its text wait: the user's files there
// stay.
TEST_F(BatchOutputs, TheUsersFilesInTmpdirStay) {
  const TempDir temporaries;
  for (const char* name : {".trafo-backup", ".trafo-config", ".trafo-123456"}) {
    WriteFile(temporaries.Path(name), "the user's\n");
    MakeOld(temporaries.Path(name));
  }
  const std::vector<std::string> before = temporaries.Names();
  link(dir.Path("old.csv").c_str(), dir.Path("other.csv").c_str());
  const char* const saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TMPDIR", temporaries.path().c_str(), 1);
  const Ended run =
      RunToEnd({"-t", "shell", "-c", "mass", "-f", "csv", "-o", "old.csv", "data.txt"});
  if (saved != nullptr) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(dir.Path("other.csv")), "old\n");
  EXPECT_EQ(temporaries.Names(), before);
}

TEST_F(BatchOutputs, ControlCharactersInMessagesAreEscaped) {
  const Ended run =
      RunToEnd({"-t", "shell", "-c", "mass", "--set", "Ko=\x1b]0;title\x07", "data.txt"});
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\\x1b]0;title\\x07"), std::string::npos) << run.err;
}

TEST_F(BatchOutputs, ANameOfTheSystemsFullLengthIsWritten) {
  const std::string name(255, 'n');
  const Ended run = RunToEnd({"-t", "shell", "-c", "mass", "-f", "csv", "-o", name, "data.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(ReadFile(dir.Path(name)).size(), 100u);
}

}  // namespace
}  // namespace trafo::testing
