// The moment an in-place output's space is reserved on a file system without fallocate (ramfs),
// where zeros past the old end hold the space: an ending signal then must not leave them behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "os/temporary_file.h"
#include "os/whole_file.h"
#include "tests/os/private_mounts.h"
#include "tests/testing/pty.h"
#include "tests/testing/temp_dir.h"

namespace trafo::testing {
namespace {

constexpr char kOld[] = "old text\n";
volatile std::sig_atomic_t gSignal = 0;

// Writes `text` to `path` as trafo-batch writes its outputs, in a process of its own that gets
// `signal` the moment the space is reserved; how the process ended.
int WriteWithSignal(const std::string& path, const std::string& text, int signal,
                    const std::string& temporaries) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("TMPDIR", temporaries.c_str(), 1);
    RemoveTemporariesOnSignals();
    gSignal = signal;
    gSpaceReservedHook = [] { raise(gSignal); };
    WholeFile f;
    WholeFile* failed = nullptr;
    int error = OpenWhole(f, path, OldText::kKeptUntilCommit);
    if (error == 0) error = WriteWhole(f, text);
    if (error == 0) error = FinishWholes({&f}, failed);
    DropWhole(f);
    _exit(error == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(InPlaceReserve, AnEndingSignalWhileZerosHoldTheSpaceLeavesNoneBehind) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  const TempDir dir;
  const TempDir temporaries;
  const std::string ram = dir.Path("ram");
  mkdir(ram.c_str(), 0700);
  const Mount disk = Mount::Ramfs(ram);
  if (!disk.error().empty()) GTEST_SKIP() << disk.error();
  const std::string text(200000, 'n');
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // A second hard link: the file is written in place.
    WriteFile(ram + "/out.csv", kOld);
    link((ram + "/out.csv").c_str(), (ram + "/other.csv").c_str());
    const int status = WriteWithSignal(ram + "/out.csv", text, signal, temporaries.path());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const std::string now = ReadFile(ram + "/other.csv");
    EXPECT_TRUE(now == kOld || now == text)
        << "neither the old nor the new text: " << now.size() << " bytes";
    EXPECT_TRUE(temporaries.Names().empty());
    unlink((ram + "/out.csv").c_str());
    unlink((ram + "/other.csv").c_str());
  }
}

}  // namespace
}  // namespace trafo::testing
