// trafo-batch's outputs where the disk is full, no temporary can be made beside a target, or a
// target is a mount point: every target keeps its old text unless the run writes them all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/sample_data.h"
#include "tests/os/private_mounts.h"
#include "tests/testing/pty.h"
#include "tests/testing/temp_dir.h"

namespace trafo::testing {
namespace {

constexpr char kOld[] = "old\n";

bool AnyHidden(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string()[0] == '.') return true;
  }
  return false;
}

class OutputFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
    WriteFile(dir.Path("data.txt"), kSampleData);
    mkdir(small.c_str(), 0700);
  }
  PtySession Start(const std::vector<std::string>& outputs, const std::string& sweep) {
    Launch launch;
    launch.program = TRAFO_BATCH_BINARY;
    launch.arguments = {"-t", "shell", "-c", "mass", "-j", "1", "-f", "csv", "--sweep", sweep};
    launch.arguments.insert(launch.arguments.end(), outputs.begin(), outputs.end());
    launch.arguments.push_back("data.txt");
    launch.workdir = dir.path();
    launch.stderrPath = err.Path("stderr");
    return StartLaunch(launch);
  }
  int Run(const std::vector<std::string>& outputs, const std::string& sweep = "F=50:2000:400") {
    PtySession session = Start(outputs, sweep);
    const int status = WaitExit(session);
    Close(session);
    return status;
  }
  TempDir dir;
  TempDir err;  // the standard error, outside the folders whose names the tests compare
  const std::string small = dir.Path("small");  // where a small file system goes
};

// Each row fills a small file system, so that the new table (about 190 kB) does not fit where
// one of the outputs goes; every output keeps its old text.
TEST_F(OutputFaults, AFullDiskLeavesEveryOutputAsItWas) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  struct Row {
    const char* what;
    std::function<void(const TempDir&)> make;  // the old files, on and off the small disk
    std::vector<std::string> outputs;
    std::vector<std::string> kept;  // files whose old text must stay
  };
  const auto old = [](const std::string& path) { WriteFile(path, kOld); };
  const Row rows[] = {
      {"a file that is replaced",
       [&](const TempDir& d) { old(d.Path("small/out.csv")); },
       {"-o", "small/out.csv"},
       {"small/out.csv"}},
      {"a file with another hard link: written in place only once its space is reserved",
       [&](const TempDir& d) {
         old(d.Path("small/out.csv"));
         link(d.Path("small/out.csv").c_str(), d.Path("small/other.csv").c_str());
       },
       {"-o", "small/out.csv"},
       {"small/out.csv", "small/other.csv"}},
      {"a symbolic link to a file on the full disk",
       [&](const TempDir& d) {
         old(d.Path("small/real.csv"));
         symlink("small/real.csv", d.Path("link.csv").c_str());
       },
       {"-o", "link.csv"},
       {"small/real.csv"}},
      {"the table elsewhere, in place, and the chart on the full disk",
       [&](const TempDir& d) {
         old(d.Path("out.csv"));
         link(d.Path("out.csv").c_str(), d.Path("other.csv").c_str());
         old(d.Path("small/chart.svg"));
         link(d.Path("small/chart.svg").c_str(), d.Path("small/other.svg").c_str());
       },
       {"-o", "out.csv", "--plot", "small/chart.svg"},
       {"out.csv", "small/chart.svg"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Mount disk = Mount::Tmpfs(small, "size=512k");
    if (!disk.error().empty()) GTEST_SKIP() << disk.error();
    row.make(dir);
    FillUp(small, "filler", 16 << 10);
    EXPECT_EQ(Run(row.outputs), 74) << ReadFile(err.Path("stderr"));
    for (const std::string& kept : row.kept) EXPECT_EQ(ReadFile(dir.Path(kept)), kOld) << kept;
    EXPECT_FALSE(AnyHidden(small));
    EXPECT_FALSE(AnyHidden(dir.path()));
    std::filesystem::remove(dir.Path("link.csv"));
    std::filesystem::remove(dir.Path("out.csv"));
    std::filesystem::remove(dir.Path("other.csv"));
  }
}

// On a file system without fallocate (ext2) the space of an in-place target is reserved by writing:
// zeros past its end, and zeros into the holes of a sparse file, which read as zeros already. A
// full disk then fails before the old text is touched, also where the sparse file is longer than
// the new text; on a roomy disk the target gets the new table, and no more.
TEST_F(OutputFaults, WithoutFallocateAnInPlaceTargetIsWholeOldOrNew) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  struct Row {
    const char* what;
    off_t length;  // the old file's length: its text, then a hole
    bool full;
  };
  const Row rows[] = {
      {"a short file on a full disk, to be grown by zeros past its end", 0, true},
      {"a sparse file of 1 MiB, longer than the new table, on a full disk", 1 << 20, true},
      {"a short file on a roomy disk", 0, false},
      {"a sparse file of 1 MiB on a roomy disk", 1 << 20, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Mount disk = Mount::Ext2(err.Path("ext2.img"), small, 2048);
    if (!disk.error().empty()) GTEST_SKIP() << disk.error();
    WriteFile(dir.Path("small/out.csv"), kOld);
    if (row.length > 0) {
      ASSERT_EQ(truncate(dir.Path("small/out.csv").c_str(), row.length), 0);
    }
    const std::string before = ReadFile(dir.Path("small/out.csv"));
    link(dir.Path("small/out.csv").c_str(), dir.Path("small/other.csv").c_str());
    if (row.full) FillUp(small, "filler", 16 << 10);
    EXPECT_EQ(Run({"-o", "small/out.csv"}), row.full ? 74 : 0) << ReadFile(err.Path("stderr"));
    const std::string now = ReadFile(dir.Path("small/other.csv"));
    if (row.full) {
      EXPECT_NE(ReadFile(err.Path("stderr")).find("out.csv: No space left on device"),
                std::string::npos)
          << ReadFile(err.Path("stderr"));
      EXPECT_TRUE(now == before) << "the old text, whole";
      EXPECT_TRUE(ReadFile(dir.Path("small/out.csv")) == before);
    } else {
      EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 401) << "the header and 400 rows";
      EXPECT_EQ(now.find('\0'), std::string::npos) << "no zeros left";
      EXPECT_EQ(now.substr(now.size() - 2), "\r\n");
    }
    EXPECT_FALSE(AnyHidden(small));
  }
}

// An immutable or append-only chart takes no new text: the table keeps its old text too, also
// where the flag comes while the run reads its data, after the outputs were opened. In an
// append-only folder, where no rename can go, the chart is written in place.
TEST_F(OutputFaults, AChartThatCannotBeRenamedOntoChangesNoOutput) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  struct Row {
    const char* what;
    const char* flagged;  // the file or folder given the flag
    int flag;
    bool meanwhile;  // flagged once the run has opened its outputs
    int status;
  };
  const Row rows[] = {
      {"an immutable chart", "small/charts/chart.svg", FS_IMMUTABLE_FL, false, 74},
      {"an append-only chart", "small/charts/chart.svg", FS_APPEND_FL, false, 74},
      {"a chart made immutable meanwhile", "small/charts/chart.svg", FS_IMMUTABLE_FL, true, 74},
      {"the chart in an append-only folder", "small/charts", FS_APPEND_FL, false, 0},
  };
  ASSERT_EQ(mkfifo(dir.Path("data.fifo").c_str(), 0600), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Mount disk = Mount::Tmpfs(small, "size=4m");
    if (!disk.error().empty()) GTEST_SKIP() << disk.error();
    WriteFile(dir.Path("small/out.csv"), kOld);
    mkdir(dir.Path("small/charts").c_str(), 0700);
    WriteFile(dir.Path("small/charts/chart.svg"), kOld);
    const auto flag = [&] { return SetInodeFlags(dir.Path(row.flagged), row.flag, true); };
    if (!row.meanwhile) {
      if (const std::string why = flag(); !why.empty()) GTEST_SKIP() << why;
    }
    // Flagged meanwhile, the data come through a FIFO, which the run reads only once its outputs
    // are open.
    Launch launch;
    launch.program = TRAFO_BATCH_BINARY;
    launch.arguments = {"-t",
                        "shell",
                        "-c",
                        "mass",
                        "-f",
                        "csv",
                        "--sweep",
                        "F=50:400:3",
                        "-o",
                        "small/out.csv",
                        "--plot",
                        "small/charts/chart.svg",
                        row.meanwhile ? "data.fifo" : "data.txt"};
    launch.workdir = dir.path();
    launch.stderrPath = err.Path("stderr");
    PtySession session = StartLaunch(launch);
    if (row.meanwhile) {
      ASSERT_TRUE(
          WaitUntil([&] { return AnyHidden(dir.Path("small/charts")); }, milliseconds(10000)));
      if (const std::string why = flag(); !why.empty()) {
        kill(session.pid, SIGTERM);
        WaitExit(session);
        Close(session);
        GTEST_SKIP() << why;
      }
    }
    if (row.meanwhile) WriteFile(dir.Path("data.fifo"), kSampleData);
    EXPECT_EQ(WaitExit(session), row.status) << ReadFile(err.Path("stderr"));
    Close(session);
    SetInodeFlags(dir.Path(row.flagged), row.flag, false);
    if (row.status != 0) {
      EXPECT_NE(ReadFile(err.Path("stderr")).find("chart.svg: Operation not permitted"),
                std::string::npos)
          << ReadFile(err.Path("stderr"));
      EXPECT_TRUE(ReadFile(dir.Path("small/out.csv")) == kOld) << "the table, whole";
      EXPECT_EQ(ReadFile(dir.Path("small/charts/chart.svg")), kOld);
    } else {
      EXPECT_NE(ReadFile(dir.Path("small/charts/chart.svg")).find("<svg"), std::string::npos);
    }
    EXPECT_FALSE(AnyHidden(small));
    EXPECT_FALSE(AnyHidden(dir.Path("small/charts")));
  }
}

// An in-place target whose text cannot wait in a full TMPDIR: it waits in memory, and the run
// writes the target on its roomy disk.
TEST_F(OutputFaults, AFullTmpdirLetsTheTextWaitInMemory) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  const Mount temporaries = Mount::Tmpfs(small, "size=64k");
  if (!temporaries.error().empty()) GTEST_SKIP() << temporaries.error();
  FillUp(small, "filler", 0);
  WriteFile(dir.Path("out.csv"), kOld);
  link(dir.Path("out.csv").c_str(), dir.Path("other.csv").c_str());
  const char* const saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TMPDIR", small.c_str(), 1);
  const int status = Run({"-o", "out.csv"});
  if (saved != nullptr) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(status, 0) << ReadFile(err.Path("stderr"));
  const std::string table = ReadFile(dir.Path("other.csv"));
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 401) << "the header and 400 rows";
  EXPECT_FALSE(AnyHidden(small));
}

// A file bound over the chart's name cannot be renamed onto: it is written in place, and the
// table with it.
TEST_F(OutputFaults, ABindMountedOutputIsWrittenInPlace) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  WriteFile(dir.Path("out.csv"), kOld);
  WriteFile(dir.Path("chart.svg"), kOld);
  WriteFile(err.Path("bound.svg"), kOld);
  const Mount bound = Mount::Bind(err.Path("bound.svg"), dir.Path("chart.svg"));
  if (!bound.error().empty()) GTEST_SKIP() << bound.error();
  EXPECT_EQ(Run({"-o", "out.csv", "--plot", "chart.svg"}), 0) << ReadFile(err.Path("stderr"));
  EXPECT_NE(ReadFile(dir.Path("out.csv")).find("F,"), std::string::npos);
  EXPECT_NE(ReadFile(err.Path("bound.svg")).find("<svg"), std::string::npos);
  EXPECT_FALSE(AnyHidden(dir.path()));
}

// With no inode left for a temporary beside the target, the text waits in TMPDIR and the target
// keeps its old text until the run is complete: a signal before then leaves it whole.
TEST_F(OutputFaults, WithNoTemporaryBesideTheTargetASignalLeavesItWhole) {
  if (const std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
  const Mount disk = Mount::Tmpfs(small, "size=1m,nr_inodes=2");  // the folder and one file
  if (!disk.error().empty()) GTEST_SKIP() << disk.error();
  WriteFile(dir.Path("small/out.csv"), kOld);
  const TempDir temporaries;
  const char* const saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TMPDIR", temporaries.path().c_str(), 1);
  PtySession session = Start({"-o", "small/out.csv"}, "F=50:2000:100000");
  if (saved != nullptr) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(WaitUntil([&] { return AnyHidden(temporaries.path()); }, milliseconds(10000)));
  kill(session.pid, SIGTERM);
  EXPECT_EQ(WaitExit(session), 128 + SIGTERM);
  Close(session);
  EXPECT_EQ(ReadFile(dir.Path("small/out.csv")), kOld);
  EXPECT_FALSE(AnyHidden(temporaries.path()));

  EXPECT_EQ(Run({"-o", "small/out.csv"}), 0) << ReadFile(err.Path("stderr"));
  const std::string table = ReadFile(dir.Path("small/out.csv"));
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 401) << "the header and 400 rows";
}

// An output that cannot be made at all (a link into a missing folder) is found before any other
// output changes.
TEST_F(OutputFaults, AnOutputThatCannotBeMadeLeavesTheOtherAsItWas) {
  WriteFile(dir.Path("out.csv"), kOld);
  link(dir.Path("out.csv").c_str(), dir.Path("other.csv").c_str());
  symlink("missing/chart.svg", dir.Path("chart.svg").c_str());
  EXPECT_EQ(Run({"-o", "out.csv", "--plot", "chart.svg"}), 74);
  EXPECT_EQ(ReadFile(dir.Path("other.csv")), kOld);
  EXPECT_FALSE(AnyHidden(dir.path()));
}

}  // namespace
}  // namespace trafo::testing
