#include "tests/batch/batch_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/testing/temp_dir.h"

namespace trafo::batch::testing {

ProgramRun RunBatch(const TempDir& dir, const std::vector<std::string>& args,
                    const std::string& input, const std::string& locale) {
  const std::string in = dir.Path(".stdin"), out = dir.Path(".stdout"), err = dir.Path(".stderr");
  trafo::testing::WriteFile(in, input);
  const pid_t pid = fork();
  if (pid == 0) {
    const auto redirect = [](const std::string& path, int flags, int fd) {
      const int opened = open(path.c_str(), flags, 0600);
      if (opened < 0 || dup2(opened, fd) < 0) _exit(121);
      close(opened);
    };
    redirect(in, O_RDONLY, STDIN_FILENO);
    redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    redirect(err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    if (chdir(dir.path().c_str()) != 0) _exit(122);
    setenv("LC_ALL", locale.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("trafo-batch"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TRAFO_BATCH_BINARY, argv.data());
    _exit(123);
  }
  ProgramRun run;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = trafo::testing::ReadFile(out);
  run.err = trafo::testing::ReadFile(err);
  for (const std::string& f : {in, out, err}) unlink(f.c_str());
  return run;
}

std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size()) {
    lines.push_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      ++k;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace trafo::batch::testing
