// Faults a user can meet at the edges of the dialogue, each through the whole program on a
// pseudo-terminal: waits that only a break ends, reports that two runs write at once, numbers too
// long to read, keys that must not reach the shell, closed or limited descriptors, pasted text,
// a stop and continuation from outside, and the lines that explain a stop or warn about a design.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "tests/app/sample_data.h"
#include "tests/testing/pty.h"
#include "tests/testing/temp_dir.h"

namespace trafo::testing {
namespace {

// The input that the terminal still holds after the program ended (what the shell would read).
std::string LeftForTheShell(const PtySession& s) {
  termios raw = TerminalModes(s);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 1;
  tcsetattr(s.slave, TCSANOW, &raw);
  std::string left;
  char buffer[256];
  for (ssize_t n; (n = read(s.slave, buffer, sizeof buffer)) > 0;) {
    left.append(buffer, static_cast<std::size_t>(n));
  }
  return left;
}

bool Canonical(const PtySession& s) {
  return (TerminalModes(s).c_lflag & ICANON) != 0;
}

// The sample data with line `line` (1 to 23) replaced.
std::string SampleWithLine(int line, const std::string& text) {
  std::string data = kSampleData;
  std::size_t from = 0;
  for (int k = 1; k < line; ++k) from = data.find("\r\n", from) + 2;
  const std::size_t end = data.find("\r\n", from);
  return data.replace(from, end - from, text);
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  const std::string command = "ls -A '" + dir + "'";
  if (FILE* const list = popen(command.c_str(), "r")) {
    char name[512];
    while (std::fgets(name, sizeof name, list) != nullptr) {
      names.emplace_back(name, std::strlen(name) - 1);
    }
    pclose(list);
  }
  return names;
}

class Robustness : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = folder.path();
    WriteFile(Path("data.txt"), kSampleData);
  }
  void TearDown() override {
    for (PtySession& s : sessions) Close(s);
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  Launch Here() const {
    Launch launch;
    launch.workdir = dir;
    return launch;
  }
  PtySession& Run(const Launch& launch) {
    sessions.push_back(StartLaunch(launch));
    return sessions.back();
  }
  // The questions up to the data file's name, for a shell transformer for minimum mass.
  static std::vector<std::pair<std::string, std::string>> FromFile(const std::string& data) {
    return {{"(введите T)", "b\r"},
            {"(введите V)", "m\r"},
            {"(Y/N)?", "y\r"},
            {"входного файла? ", data + "\r"}};
  }
  // A whole run from the file `data` into `report`, to the exit; its status.
  // The key for the final wait is typed ahead: a run that stops discards it.
  int Design(const std::string& data, const std::string& report) {
    PtySession& s = Run(Here());
    auto steps = FromFile(data);
    steps.emplace_back("выходного файла? ", report + "\r ");
    Answer(s, steps);
    return WaitExit(s);
  }

  trafo::testing::TempDir folder;
  std::string dir;
  std::deque<PtySession> sessions;  // a deque: a session's reference outlives the next start
};

// Each way of waiting that only a break can end: the break ends the run with 255 at once (5 s is
// a bound against a hang, not a measure), "^C" and a line end show, the terminal is restored.
TEST_F(Robustness, ABreakEndsEveryWait) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  {
    const int fd = open(Path("nuls").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 2L << 30), 0);  // 2 GiB of NULs, without taking the space
    close(fd);
  }
  using How = BreakBy;
  struct Row {
    const char* what;
    std::string data;    // the data file's name
    std::string report;  // empty: the break comes while the data are read
    std::string stdinPath;
    How how;
  };
  const Row rows[] = {
      {"/dev/zero as the data file, Ctrl-C", "/dev/zero", "", "", How::kCtrlC},
      {"/dev/zero as the data file, SIGINT", "/dev/zero", "", "", How::kSigint},
      {"/dev/zero as the data file, the terminal closed", "/dev/zero", "", "", How::kHangUp},
      {"2 GiB of NULs as the data file, Ctrl-C", "nuls", "", "", How::kCtrlC},
      {"a FIFO without a writer as the data file, Ctrl-C", "fifo", "", "", How::kCtrlC},
      {"a FIFO without a writer as the data file, the terminal closed", "fifo", "", "",
       How::kHangUp},
      {"a FIFO without a reader as the report, Ctrl-C", "data.txt", "fifo", "", How::kCtrlC},
      {"a FIFO without a reader as the report, SIGINT", "data.txt", "fifo", "", How::kSigint},
      {"the terminal as the standard input, Ctrl-C", "", "", "", How::kCtrlC},
      {"a FIFO without a writer as the standard input, SIGINT", "", "", "fifo", How::kSigint},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Launch launch = Here();
    launch.stdinPath = row.stdinPath.empty() ? "" : Path(row.stdinPath);
    PtySession& s = Run(launch);
    auto steps = FromFile(row.data);
    if (!row.report.empty()) steps.emplace_back("выходного файла? ", row.report + "\r");
    Answer(s, steps);
    Pause(s, 300);  // the program is in its wait now
    SendBreak(s, row.how);
    ExpectEndedByBreak(s, row.how);
    Close(s);
  }
}

// Two runs write the same report at the same time: it ends as the whole report of one of them.
TEST_F(Robustness, TwoRunsOnOneReportLeaveAWholeReport) {
  const auto designOf = [&](const char* type, const char* criterion, const std::string& report) {
    PtySession& s = Run(Here());
    Answer(s, {{"(введите T)", std::string(type) + "\r"},
               {"(введите V)", std::string(criterion) + "\r"},
               {"(Y/N)?", "y\r"},
               {"входного файла? ", "data.txt\r"},
               {"выходного файла? ", report}});
    return &s;
  };
  // The reports of each alone, to compare with.
  for (const auto& [type, name] : {std::pair{"t", "toroid.txt"}, std::pair{"b", "shell.txt"}}) {
    PtySession* s = designOf(type, "v", std::string(name) + "\r");
    Answer(*s, {{"Для выхода нажми любую клавишу ...", " "}});
    ASSERT_EQ(WaitExit(*s), 0);
  }
  const std::string toroid = ReadFile(Path("toroid.txt"));
  const std::string shell = ReadFile(Path("shell.txt"));
  ASSERT_NE(toroid.size(), shell.size());
  for (int round = 0; round < 3; ++round) {
    PtySession* first = designOf("t", "v", "");
    PtySession* second = designOf("b", "v", "");
    Type(*first, "same.txt\r");
    Type(*second, "same.txt\r");
    for (PtySession* s : {first, second}) {
      Answer(*s, {{"Для выхода нажми любую клавишу ...", " "}});
      EXPECT_EQ(WaitExit(*s), 0);
      Close(*s);
    }
    const std::string report = ReadFile(Path("same.txt"));
    EXPECT_TRUE(report == toroid || report == shell) << report;
  }
  EXPECT_EQ(Names(dir).size(), 4u) << "no temporary file is left behind";
}

// Where the report goes: a regular file is replaced whole; everything else is written directly.
TEST_F(Robustness, ReportTargetsKeepWhatTheyAre) {
  WriteFile(Path("private.txt"), "old");
  chmod(Path("private.txt").c_str(), 0600);
  WriteFile(Path("target.txt"), "old");
  ASSERT_EQ(symlink("target.txt", Path("link.txt").c_str()), 0);
  WriteFile(Path("shared.txt"), "old");
  ASSERT_EQ(link(Path("shared.txt").c_str(), Path("other-name.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(Design("data.txt", "reference.txt"), 0);
  const std::string reference = ReadFile(Path("reference.txt"));
  ASSERT_EQ(reference.size() > 0, true);

  ASSERT_EQ(Design("data.txt", "new.txt"), 0);
  EXPECT_EQ(ReadFile(Path("new.txt")), reference);
  struct stat st {};
  ASSERT_EQ(stat(Path("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "0666 less the umask 022";

  ASSERT_EQ(Design("data.txt", "private.txt"), 0);
  EXPECT_EQ(ReadFile(Path("private.txt")), reference);
  ASSERT_EQ(stat(Path("private.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "an existing file keeps its mode";

  ASSERT_EQ(Design("data.txt", "link.txt"), 0);
  EXPECT_EQ(ReadFile(Path("target.txt")), reference) << "written through the link";
  ASSERT_EQ(lstat(Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";

  ASSERT_EQ(Design("data.txt", "shared.txt"), 0);
  EXPECT_EQ(ReadFile(Path("other-name.txt")), reference) << "both names show the new text";

  if (const std::string why = MakeDeviceNode(Path("null"), 1, 3); why.empty()) {
    ASSERT_EQ(Design("data.txt", "null"), 0);
    ASSERT_EQ(stat(Path("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device is written, never replaced";
  } else {
    std::cout << "the row of a device as the report is left out: " << why << "\n";
  }

  {
    const int reader = open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(Design("data.txt", "fifo"), 0);
    std::string got(8192, '\0');
    const ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    EXPECT_EQ(got.substr(0, n > 0 ? static_cast<std::size_t>(n) : 0), reference);
  }

  // A stop after the name was given leaves it empty, and no temporary file.
  WriteFile(Path("equal-frequencies.txt"), SampleWithLine(9, " 5.0000000000E+01"));
  WriteFile(Path("stopped.txt"), "old");
  EXPECT_EQ(Design("equal-frequencies.txt", "stopped.txt"), 200);
  EXPECT_EQ(ReadFile(Path("stopped.txt")), "");
  for (const std::string& name : Names(dir)) EXPECT_NE(name[0], '.') << name;
}

// A write beyond the file-size limit stops with 27 (EFBIG), as any failed write stops.
TEST_F(Robustness, AFileSizeLimitStopsWithItsCode) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> answers;
  };
  const Row rows[] = {
      {"the report",
       [] {
         auto steps = FromFile("data.txt");
         steps.emplace_back("выходного файла? ", "report.txt\r");
         return steps;
       }()},
      {"the saved data",
       {{"(введите T)", "\r"},
        {"(введите V)", "\r"},
        {"(Y/N)?", "\r"},
        {"Ко=",
         "0.3 0.95 1.11 1.2 100 1 2 50 1000 1.3 1.7 7.65 50 1.5 0.0012 "
         "8.9 50 400\r"},
        {"индукции", "0.2\r1.5\r1\r6\r0.5\r3\r0.5\r3\r0.5\r4\r"},
        {"(Y/N)", "y\r"},
        {"входного файла? ", "saved.txt\r"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Launch launch = Here();
    launch.fileSizeLimit = 0;
    PtySession& s = Run(launch);
    Answer(s, row.answers);
    EXPECT_TRUE(WaitFor(s, "Runtime error 027 at ")) << s.screen;
    EXPECT_EQ(WaitExit(s), 27);
    Close(s);
  }
  for (const std::string& name : Names(dir)) EXPECT_NE(name[0], '.') << name;
}

// A number token longer than 64 characters is no number: stop 106, never two numbers.
TEST_F(Robustness, ATokenLongerThan64CharactersIsNoNumber) {
  const std::string long70 = "0.2" + std::string(66, '0') + "1";
  ASSERT_EQ(long70.size(), 70u);
  WriteFile(Path("long.txt"), SampleWithLine(19, long70 + " 1.5"));
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> answers;
  };
  const Row rows[] = {
      {"in the data file", FromFile("long.txt")},
      {"at the keyboard",
       {{"(введите T)", "\r"}, {"(введите V)", "\r"}, {"(Y/N)?", "\r"}, {"Ко=", long70 + "\r"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PtySession& s = Run(Here());
    Answer(s, row.answers);
    EXPECT_TRUE(WaitFor(s, "Runtime error 106 at ")) << s.screen;
    EXPECT_EQ(WaitExit(s), 106);
    Close(s);
  }
}

// At the 126-character limit of a line, every refused character rings the bell.
TEST_F(Robustness, ACharacterBeyondTheLineLimitRingsTheBell) {
  PtySession& s = Run(Here());
  Answer(s, {{"(введите T)", "\r"},
             {"(введите V)", "\r"},
             {"(Y/N)?", "\r"},
             {"Ко=", std::string(123, ' ') + "0.00120\r"}});
  ASSERT_TRUE(WaitFor(s, "Кс=")) << s.screen;
  EXPECT_NE(s.screen.find(std::string(123, ' ') + "0.0\a\a\a\a\r"), std::string::npos) << s.screen;
  Type(s, "\x03");
  EXPECT_EQ(WaitExit(s), 255);
}

// Standard descriptors closed at the start stay the program's own: the terminal never takes one,
// and using one as a file stops with 9 (EBADF).
TEST_F(Robustness, ClosedStandardStreamsStopWithEbadf) {
  struct Row {
    const char* what;
    bool closeStdin;
    bool closeStdout;
    std::string data;
    std::string report;
    int status;
  };
  const Row rows[] = {
      {"the standard output closed, an empty report name", false, true, "data.txt", "", 9},
      {"the standard input closed, an empty data name", true, false, "", "", 9},
      {"both closed, files named", true, true, "data.txt", "report.txt", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Launch launch = Here();
    launch.closeStdin = row.closeStdin;
    launch.closeStdout = row.closeStdout;
    PtySession& s = Run(launch);
    auto steps = FromFile(row.data);
    if (!row.data.empty()) steps.emplace_back("выходного файла? ", row.report + "\r");
    Answer(s, steps);
    if (row.status == 0) Answer(s, {{"Для выхода нажми любую клавишу ...", " "}});
    EXPECT_EQ(WaitExit(s), row.status) << s.screen;
    // Code page 866 of the report's "Рабочая индукция": it must not land on the screen.
    EXPECT_EQ(s.screen.find("\x90\xa0\xa1\xae\xe7\xa0\xef"), std::string::npos);
    Close(s);
  }
}

// With too few descriptors the start stops with the system's own number, 24 (EMFILE).
TEST_F(Robustness, TooFewDescriptorsStopWithEmfile) {
  Launch launch = Here();
  launch.descriptorLimit = 4;
  PtySession& s = Run(launch);
  EXPECT_TRUE(WaitFor(s, "Runtime error 024 at ")) << s.screen;
  EXPECT_EQ(WaitExit(s), 24);
}

// Whatever way the run ends, the keys typed for it and not read never reach the shell.
TEST_F(Robustness, NoKeyIsLeftForTheShell) {
  struct Row {
    const char* what;
    std::string report;    // the report's name and whatever is typed with it
    std::string lastKeys;  // typed at the final wait; empty: the run stops before it
    int status;
  };
  const Row rows[] = {
      {"Ctrl-D ends the final wait", "report.txt\r", "\x04", 0},
      {"an arrow key ends the final wait", "report.txt\r", "\x1b[A", 0},
      {"a command typed during the computation (its first key ends the final wait)",
       "report.txt\rls -l\r", "", 0},
      {"the rest of a paste after a stop", "full\rb\rm\ry\rdata.txt\rreport.txt\r \r", "", 28},
  };
  // A full device of the test's own as the report that stops the run.
  const std::string noFullDevice = MakeDeviceNode(Path("full"), 1, 7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.report.rfind("full", 0) == 0 && !noFullDevice.empty()) {
      std::cout << "the row \"" << row.what << "\" is left out: " << noFullDevice << "\n";
      continue;
    }
    PtySession& s = Run(Here());
    auto steps = FromFile("data.txt");
    steps.emplace_back("выходного файла? ", row.report);
    if (!row.lastKeys.empty())
      steps.emplace_back("Для выхода нажми любую клавишу ...", row.lastKeys);
    Answer(s, steps);
    EXPECT_EQ(WaitExit(s), row.status) << s.screen;
    EXPECT_EQ(LeftForTheShell(s), "");
    Close(s);
  }
}

// A dialogue pasted with CR LF line ends gives one answer a line, also when an LF comes apart
// from its CR: then it comes with the next question, which takes it for the end of the last line.
TEST_F(Robustness, CrLfLineEndsAtTheConsoleEndOneLineEach) {
  ASSERT_EQ(Design("data.txt", "reference.txt"), 0);
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;  // each prompt and the keys typed then
    std::string last;  // typed after the steps, without a prompt
  };
  const Row rows[] = {
      {"in one paste", {{"(введите T)", "b\r\nm\r\ny\r\ndata.txt\r\npasted.txt\r\n \r\n"}}, ""},
      {"each LF in a later read",
       {{"(введите T)", "b\r"},
        {"(введите V)", "\nm\r"},
        {"(Y/N)?", "\ny\r"},
        {"входного файла? ", "\ndata.txt\r"},
        {"выходного файла? ", "\npasted.txt\r"},
        {"Для выхода нажми любую клавишу ...", "\n"}},
       " "},  // the final wait drops the LF and waits on: this key ends it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::remove(Path("pasted.txt").c_str());
    PtySession& s = Run(Here());
    Answer(s, row.steps);
    Type(s, row.last);
    EXPECT_EQ(WaitExit(s), 0) << s.screen;
    EXPECT_EQ(ReadFile(Path("pasted.txt")), ReadFile(Path("reference.txt")));
    Close(s);
  }
}

// The process state letter of /proc/<pid>/stat ('T' while stopped).
char StateOf(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// A stop from outside and the continuation: the line editor sets its own modes again, redraws
// the prompt and what was typed, and goes on editing.
TEST_F(Robustness, AStopAndContinuationRedrawTheLine) {
  enum class Stop { kSigstop, kSigtstp };
  const struct {
    const char* what;
    Stop stop;
  } rows[] = {
      {"SIGSTOP, then the shell's modes and SIGCONT", Stop::kSigstop},
      // No shell controls the test's process group, so the kernel drops the stop itself; the
      // program still runs its way through it.
      {"SIGTSTP, the stop dropped", Stop::kSigtstp},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    PtySession& s = Run(Here());
    const termios before = s.users;
    auto steps = FromFile("");
    steps.back().second = "data.txx";
    Answer(s, steps);
    ASSERT_TRUE(WaitFor(s, "data.txx"));
    const std::size_t mark = s.screen.size();
    if (row.stop == Stop::kSigstop) {
      kill(s.pid, SIGSTOP);
      ASSERT_TRUE(WaitUntil([&] { return StateOf(s.pid) == 'T'; }, milliseconds(5000)));
      tcsetattr(s.slave, TCSANOW, &before);  // as a shell puts its own modes back
      kill(s.pid, SIGCONT);
    } else {
      kill(s.pid, SIGTSTP);
    }
    ASSERT_TRUE(WaitFor(s, "\r\x1b[KВведите имя входного файла? data.txx")) << s.screen;
    EXPECT_FALSE(Canonical(s)) << "the editor's own modes again";
    Type(s, "\x7ft\r");  // Backspace is the editor's, and nothing is echoed twice
    ASSERT_TRUE(WaitFor(s, "выходного файла? ")) << s.screen;
    EXPECT_NE(s.screen.find("data.txx\b \bt\r", mark), std::string::npos) << s.screen;
    Type(s, "report.txt\r ");
    EXPECT_EQ(WaitExit(s), 0);
    Close(s);
  }
}

// A data file that begins with a UTF-8 byte-order mark reads as without it.
TEST_F(Robustness, AByteOrderMarkBeforeTheDataIsSkipped) {
  WriteFile(Path("bom.txt"), std::string("\xEF\xBB\xBF") + kSampleData);
  ASSERT_EQ(Design("data.txt", "plain.txt"), 0);
  ASSERT_EQ(Design("bom.txt", "bom-report.txt"), 0);
  EXPECT_EQ(ReadFile(Path("bom-report.txt")), ReadFile(Path("plain.txt")));
}

// A locale of the given character set made for the test, or an empty path when the system cannot
// make one.
std::string MakeLocale(const std::string& dir, const std::string& charset) {
  const std::string command =
      "localedef -i ru_RU -f " + charset + " '" + dir + "/ru_RU." + charset + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? dir : "";
}

// The Cyrillic В М Т У that look like the Latin answers are taken as B, M, T and Y, read as
// whole characters of the terminal's set.
TEST_F(Robustness, CyrillicLookAlikesAnswerAsTheirLatinLetters) {
  struct Row {
    const char* charset;  // "" for C.UTF-8
    std::string shell, toroid, mass, yes;
  };
  const Row rows[] = {
      {"", "В", "т", "М", "У"},
      {"", "в", "Т", "м", "у"},
      {"KOI8-R", "\xF7", "\xD4", "\xED", "\xF5"},
      {"CP1251", "\xC2", "\xF2", "\xCC", "\xD3"},
  };
  // Code page 866 of "броневого" and "тороидального" in the report's heading.
  const std::string shellHeading = "\xa1\xe0\xae\xad\xa5\xa2\xae\xa3\xae";
  const std::string toroidHeading = "\xe2\xae\xe0\xae\xa8\xa4\xa0\xab\xec\xad\xae\xa3\xae";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.charset) + " " + row.shell);
    Launch launch = Here();
    if (*row.charset != '\0') {
      launch.locpath = MakeLocale(dir, row.charset);
      if (launch.locpath.empty()) {
        std::printf("no %s locale can be made here; that row is left out\n", row.charset);
        continue;
      }
      launch.locale = std::string("ru_RU.") + row.charset;
    }
    for (const auto& [type, heading] :
         {std::pair{row.shell, shellHeading}, std::pair{row.toroid, toroidHeading}}) {
      PtySession& s = Run(launch);
      Answer(s, {{"T)", type + "\r"},
                 {"V)", row.mass + "\r"},
                 {"(Y/N)", row.yes + "\r"},
                 {"? ", "data.txt\r"},
                 {"? ", "answers.txt\r"},
                 {"...", " "}});
      ASSERT_EQ(WaitExit(s), 0) << s.screen;
      const std::string report = ReadFile(Path("answers.txt"));
      EXPECT_NE(report.find(heading), std::string::npos) << report;
      EXPECT_NE(report.find("\xac\xa0\xe1\xe1\xeb"), std::string::npos) << "for minimum mass";
      Close(s);
    }
  }
}

// A stop also writes one plain line on the standard error, in Russian and the terminal's set;
// the stop message on the standard output stays as it is.
TEST_F(Robustness, AStopIsExplainedOnTheStandardError) {
  WriteFile(Path("equal-frequencies.txt"), SampleWithLine(9, " 5.0000000000E+01"));
  WriteFile(Path("comma.txt"), SampleWithLine(3, " 1,11"));
  mkdir(Path("folder").c_str(), 0755);
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> answers;
    std::string explanation;
    int status;
  };
  const auto withReport = [](const std::string& data, const std::string& report) {
    auto steps = FromFile(data);
    steps.emplace_back("выходного файла? ", report + "\r");
    return steps;
  };
  const Row rows[] = {
      {"a missing data file", FromFile("missing.txt"),
       "trafo: не удалось открыть для чтения файл \"missing.txt\": No such file or directory\n", 2},
      {"a folder as the data file", FromFile("folder"),
       "trafo: ошибка чтения файла \"folder\": Is a directory\n", 21},
      {"a bad number in the data file", FromFile("comma.txt"),
       "trafo: не удалось прочитать число \"1,11\" в файле \"comma.txt\"\n", 106},
      {"a bad number at the keyboard",
       {{"(введите T)", "\r"}, {"(введите V)", "\r"}, {"(Y/N)?", "\r"}, {"Ко=", "1,5\r"}},
       "trafo: не удалось прочитать число \"1,5\", введенное с клавиатуры\n",
       106},
      {"a full device as the report", withReport("data.txt", "full"),
       "trafo: ошибка записи в файл \"full\": No space left on device\n", 28},
      {"a report in a missing folder", withReport("data.txt", "нет/отчет.txt"),
       "trafo: не удалось создать файл \"нет/отчет.txt\": No such file or directory\n", 2},
      {"a division by zero in the model", withReport("equal-frequencies.txt", "r.txt"),
       "trafo: деление на ноль при расчете по заданным данным: нуль среди параметров или "
       "границ, на которые делит модель, либо величина, ставшая нулем ниже диапазона чисел "
       "(около 2.9e-39), например удельные потери на частоте далеко от F1\n",
       200},
  };
  const std::string noFullDevice = MakeDeviceNode(Path("full"), 1, 7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (std::string(row.what) == "a full device as the report" && !noFullDevice.empty()) {
      std::cout << "the row \"" << row.what << "\" is left out: " << noFullDevice << "\n";
      continue;
    }
    Launch launch = Here();
    launch.stdoutPath = Path("stdout.txt");
    launch.stderrPath = Path("stderr.txt");
    PtySession& s = Run(launch);
    Answer(s, row.answers);
    EXPECT_EQ(WaitExit(s), row.status) << s.screen;
    EXPECT_EQ(ReadFile(Path("stderr.txt")), row.explanation);
    const std::string out = ReadFile(Path("stdout.txt"));
    EXPECT_EQ(out.rfind("Runtime error ", 0), 0u) << out;
    EXPECT_EQ(out.size(), std::string("Runtime error 002 at 0F66:000D.\r\n").size()) << out;
    Close(s);
  }
  // In a single-byte set the line comes in that set: KOI8-R "не удалось".
  Launch launch = Here();
  launch.locpath = MakeLocale(dir, "KOI8-R");
  if (launch.locpath.empty()) GTEST_SKIP() << "no KOI8-R locale can be made here";
  launch.locale = "ru_RU.KOI8-R";
  launch.stderrPath = Path("stderr.txt");
  PtySession& s = Run(launch);
  Answer(s, {{"T)", "\r"}, {"V)", "\r"}, {"(Y/N)", "y\r"}, {"? ", "missing.txt\r"}});
  EXPECT_EQ(WaitExit(s), 2);
  EXPECT_EQ(ReadFile(Path("stderr.txt")).rfind("trafo: \xCE\xC5 \xD5\xC4\xC1\xCC\xCF\xD3\xD8", 0),
            0u)
      << ReadFile(Path("stderr.txt"));
}

// A design that breaks the allowed overheat, runs outside Fn...Fv, or lies on a bound of the box,
// is warned about on the terminal before the final wait; the report and the status stay as they
// are.
TEST_F(Robustness, ADesignOutsideItsLimitsIsWarnedAbout) {
  WriteFile(Path("cool.txt"), SampleWithLine(17, " 1.0000000000E+00"));
  WriteFile(Path("narrow.txt"), SampleWithLine(19, " 2.0000000000E-01 3.0000000000E-01"));
  WriteFile(Path("z-narrow.txt"), SampleWithLine(23, " 5.0000000000E-01 5.1000000000E-01"));
  WriteFile(Path("above-fv.txt"), SampleWithLine(18, " 2.0000000000E+03"));
  struct Row {
    const char* what;
    const char* type;
    std::string data;
    std::vector<std::string> shown;     // on the screen, in turn
    std::vector<std::string> notShown;  // nowhere on the screen
  };
  const Row rows[] = {
      {"the sample design", "b", "data.txt", {}, {"Внимание!"}},
      {"an overheat of 1 degree cannot be met",
       "b",
       "cool.txt",
       {"Внимание! Заданный перегрев не выдержан:\n"
        "  заданный перегрев t= 1.0000000[град С]\n"
        "  перегрев расчета  t="},
       {}},
      {"b held below its optimum",
       "b",
       "narrow.txt",
       {"Внимание! Найденный вариант лежит на границе диапозонов поиска:\n",
        "  правая граница диапозона поиска оптимальной индукции b= 0.3000000\n",
        "Расширьте диапозоны поиска и повторите расчет.\nДля выхода"},
       {}},
      {"z of a toroid is no bound that matters", "t", "z-narrow.txt", {}, {"размера z="}},
      {"F above Fv extrapolates the loss coefficient",
       "b",
       "above-fv.txt",
       {"Внимание! Рабочая частота лежит вне диапазона от Fн до Fв:\n"
        "  рабочая частота F=2000.0000000[Гц]\n"
        "  частотный коэффициент потерь найден экстраполяцией.\n"},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PtySession& s = Run(Here());
    Answer(s, {{"(введите T)", std::string(row.type) + "\r"},
               {"(введите V)", "m\r"},
               {"(Y/N)?", "y\r"},
               {"входного файла? ", row.data + "\r"},
               {"выходного файла? ", "warned.txt\r"}});
    ASSERT_TRUE(WaitFor(s, "Для выхода нажми любую клавишу ...")) << s.screen;
    Type(s, " ");
    EXPECT_EQ(WaitExit(s), 0);
    // The terminal writes each line end as CR CR LF: only the lines matter.
    std::string screen = s.screen;
    std::erase(screen, '\r');
    std::size_t at = screen.find("Данные расчета записаны в файл  warned.txt\n");
    for (const std::string& text : row.shown) {
      at = screen.find(text, at);
      EXPECT_NE(at, std::string::npos) << text << "\non:\n" << screen;
    }
    EXPECT_LT(at, screen.find("Для выхода нажми любую клавишу ...")) << "before the final wait";
    for (const std::string& text : row.notShown) {
      EXPECT_EQ(screen.find(text), std::string::npos) << screen;
    }
    EXPECT_EQ(ReadFile(Path("warned.txt")).size() > 0, true);
    Close(s);
  }
}

}  // namespace
}  // namespace trafo::testing
