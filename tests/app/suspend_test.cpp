// Ctrl-Z typed at a prompt or at the key wait suspends trafo as any terminal program, under a
// shell's job control: the user's modes are back while it is stopped, and on the continuation the
// program sets its own again, redraws the line being edited and goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/app/sample_data.h"

namespace trafo::testing {
namespace {

// What the job-control stand-in reports on its pipe: 'S' when the program stopped, 'E' and the
// exit status when it ended.
constexpr char kStopped = 'S';
constexpr char kEnded = 'E';

// trafo run as a shell runs a job: the stand-in leads the terminal's session, the program is a
// process group of its own in the foreground, so a stop is not dropped as in a group no shell
// controls. The session's `pid` is the stand-in; `program` the program.
struct Job {
  PtySession session;
  pid_t program = -1;
  int reports = -1;  // the stand-in's pipe
};

Job StartJob(const std::string& workdir) {
  Job job;
  PtySession& s = job.session;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &size) != 0) return job;
  s.users = ModesOf(s.slave);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return job;
  const std::string program = TrafoBinary();
  char* const argv[] = {const_cast<char*>("trafo"), nullptr};
  s.pid = fork();
  if (s.pid == 0) {
    setsid();
    ioctl(s.slave, TIOCSCTTY, 0);
    close(s.master);
    close(pipeEnds[0]);
    const pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);  // taking the foreground from the stand-in
      tcsetpgrp(s.slave, getpid());
      signal(SIGTTOU, SIG_DFL);
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(s.slave, fd);
      syscall(SYS_close_range, 3u, ~0u, 0u);
      if (chdir(workdir.c_str()) != 0) _exit(120);
      setenv("LC_ALL", "C.UTF-8", 1);
      execv(program.c_str(), argv);
      _exit(121);
    }
    setpgid(child, child);
    if (write(pipeEnds[1], &child, sizeof child) != sizeof child) _exit(1);
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WUNTRACED) != child) _exit(2);
      if (WIFSTOPPED(status)) {
        if (write(pipeEnds[1], &kStopped, 1) != 1) _exit(3);
        continue;
      }
      const char report[2] = {kEnded,
                              static_cast<char>(WIFEXITED(status) ? WEXITSTATUS(status) : 255)};
      _exit(write(pipeEnds[1], report, 2) == 2 ? 0 : 4);
    }
  }
  close(pipeEnds[1]);
  job.reports = pipeEnds[0];
  if (read(job.reports, &job.program, sizeof job.program) != sizeof job.program) job.program = -1;
  return job;
}

// The next report of the stand-in within ten seconds, or 0.
char NextReport(const Job& job, char* status = nullptr) {
  pollfd p{job.reports, POLLIN, 0};
  if (poll(&p, 1, 10000) <= 0) return 0;
  char report = 0;
  if (read(job.reports, &report, 1) != 1) return 0;
  if (report == kEnded && status != nullptr && read(job.reports, status, 1) != 1) return 0;
  return report;
}

void EndJob(Job& job) {
  if (job.program > 0) kill(job.program, SIGKILL);
  Close(job.session);
  if (job.reports >= 0) close(job.reports);
}

TEST(Suspend, CtrlZSuspendsAtAPromptAndAtTheKeyWait) {
  if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  const TempDir dir;
  WriteFile(dir.Path("data.txt"), kSampleData);
  const struct {
    const char* where;
    std::vector<std::pair<std::string, std::string>> before;  // prompts and keys up to Ctrl-Z
    std::string redrawn;  // shown after the continuation ("" for no line)
    std::string after;    // the keys that go on to the end
  } rows[] = {
      {"at a prompt, with text typed",
       {{"(введите T)", "b\r"},
        {"(введите V)", "m\r"},
        {"(Y/N)?", "y\r"},
        {"входного файла? ", "data.txx"}},
       "\r\x1b[KВведите имя входного файла? data.txx",
       "\x7ft\r"},
      {"at the closing key wait",
       {{"(введите T)", "b\r"},
        {"(введите V)", "m\r"},
        {"(Y/N)?", "y\r"},
        {"входного файла? ", "data.txt\r"},
        {"выходного файла? ", "report.txt\r"},
        {"любую клавишу ...", ""}},
       "",
       " "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    Job job = StartJob(dir.path());
    PtySession& s = job.session;
    ASSERT_GT(job.program, 0);
    ASSERT_TRUE(Answer(s, row.before));
    if (!row.redrawn.empty()) {
      ASSERT_TRUE(WaitFor(s, row.before.back().second));  // the echo of what was typed
    }
    Type(s, "\x1a");
    ASSERT_EQ(NextReport(job), kStopped) << s.screen;
    EXPECT_TRUE(SameModes(TerminalModes(s), s.users)) << "the user's modes while stopped";
    kill(job.program, SIGCONT);  // as fg does
    if (!row.redrawn.empty()) {
      ASSERT_TRUE(WaitFor(s, row.redrawn)) << s.screen;
    }
    ASSERT_TRUE(WaitUntil([&] { return InKeyMode(s.slave); }, milliseconds(10000)))
        << "the program's own modes again";
    Type(s, row.after);
    if (!row.redrawn.empty()) {
      // The closing key once the program waits for it, not typed ahead during the design.
      Answer(s, {{"выходного файла? ", "report.txt\r"}, {"любую клавишу ...", " "}});
    }
    char status = -1;
    EXPECT_EQ(NextReport(job, &status), kEnded) << s.screen;
    EXPECT_EQ(status, 0) << s.screen;
    if (!row.redrawn.empty()) {
      EXPECT_NE(s.screen.find("data.txx\b \bt\r"), std::string::npos) << "editing goes on";
    }
    job.program = -1;
    EndJob(job);
  }
}

}  // namespace
}  // namespace trafo::testing
