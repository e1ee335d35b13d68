// The program's arguments: --help and --version answer on the standard output, anything else is a
// usage error on the standard error. None of them opens the terminal: they work without one, and
// on one they leave its modes and screen as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/app/pty_session.h"

namespace trafo::testing {
namespace {

constexpr char kUsageLine[] = "Usage: trafo [-h | --help | --version]\n";

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with `arguments` in a session of its own, so it has no controlling terminal;
// standard input is /dev/null, standard output and error go to files.
Outcome RunWithoutTerminal(const std::vector<std::string>& arguments) {
  const TempDir dir;
  const std::string out = dir.Path("out"), err = dir.Path("err");
  const std::string program = TrafoBinary();
  std::vector<char*> argv{const_cast<char*>("trafo")};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = StartChild([&] {
    if (setsid() < 0) return 98;
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0) return 97;
    dup2(in, STDIN_FILENO);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    return 96;
  });
  Outcome run;
  const int status = WaitChild(child, milliseconds(10000));
  run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

struct Case {
  const char* what;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // the whole standard output, or for --help its first line
  std::string err;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"--help", {"--help"}, 0, kUsageLine, ""},
      {"-h, as in trafo-batch", {"-h"}, 0, kUsageLine, ""},
      {"--version", {"--version"}, 0, "trafo " TRAFO_VERSION "\n", ""},
      {"an unknown option",
       {"--bogus"},
       64,
       "",
       "trafo: unexpected argument '--bogus'; usage: trafo [-h | --help | --version]\n"},
      {"a file name",
       {"data.txt"},
       64,
       "",
       "trafo: unexpected argument 'data.txt'; usage: trafo [-h | --help | --version]\n"},
      {"a second argument after --help",
       {"--help", "--version"},
       64,
       "",
       "trafo: unexpected argument '--version'; usage: trafo [-h | --help | --version]\n"},
  };
  return cases;
}

TEST(Arguments, AnswerWithoutATerminal) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Outcome run = RunWithoutTerminal(c.arguments);
    EXPECT_EQ(run.status, c.status);
    if (c.arguments == std::vector<std::string>{"--help"} ||
        c.arguments == std::vector<std::string>{"-h"}) {
      EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.out);
      EXPECT_NE(run.out.find("trafo(1)"), std::string::npos) << run.out;
      EXPECT_EQ(run.out.back(), '\n');
    } else {
      EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(run.err, c.err);
  }
}

// On a controlling terminal: its modes stay, and nothing but the standard error's line shows.
TEST(Arguments, LeaveTheTerminalAlone) {
  if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  const TempDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    PtySession session =
        StartProgram({dir.path(), dir.Path("out"), false}, TrafoBinary(), c.arguments);
    const termios before = session.users;
    EXPECT_EQ(WaitExit(session, 10000), c.status);
    std::string shown;  // the terminal writes each line end as CR LF
    for (const char ch : std::string(c.err)) {
      if (ch == '\n') shown += '\r';
      shown += ch;
    }
    EXPECT_EQ(session.screen, shown);
    EXPECT_TRUE(SameModes(TerminalModes(session), before));
    Close(session);
  }
}

}  // namespace
}  // namespace trafo::testing
