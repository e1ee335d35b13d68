// trafo-batch on catalogues that a hostile or careless user gives it: figures that put the cores'
// masses beyond the numbers, files that are no tables, material figures outside the physics,
// core names that would reach the terminal raw, a local file named as a shipped catalogue; and a
// legacy design whose overheat is negative.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"
#include "tests/testing/fifo_feed.h"
#include "text/utf8.h"

namespace trafo::batch::testing {
namespace {

class BatchCatalogueFaults : public BatchProgram {};

const std::string kShellHeader = "name,kind,tongue,stack,window_width,window_height\n";
// A core on which the sample holds at 230 V to 12 V (the sizes of EI60x20).
const std::string kHoldingCore = ",shell,20,20,10,30\n";

std::vector<std::string> OnCores(const std::string& cores, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"-t",         "shell",  "-c",      "mass",
                                   "--voltages", "230:12", "--cores", cores};
  args.insert(args.end(), more.begin(), more.end());
  args.push_back("data.txt");
  return args;
}

// Whether the text holds a control character other than a line end, or a byte of no UTF-8
// character: what no output may write raw.
bool HasRawBytes(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7F) return true;
    const std::size_t length = Utf8SequenceAt(text, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

// The choice among the cores stops where the cores' own masses lie beyond the numbers (a density,
// a stacking factor or a core's sizes out of all measure): the case's row is that stop, told as
// any design's stop, and the run's status is its code; on several threads too, where the stop
// once ended the process with std::terminate.
TEST_F(BatchCatalogueFaults, CoresBeyondTheNumbersStopTheCase) {
  WriteFile(dir.Path("big.csv"),
            kShellHeader + "BIG,shell,1e36,1e36,1e36,1e36\nEI60x20" + kHoldingCore);
  const struct {
    std::vector<std::string> args;
    const char* why;
  } cases[] = {
      {OnCores("ei", {"--set", "gc_density=1e36"}), "a density out of all measure"},
      {OnCores("ei", {"--set", "Kc=1e38"}), "a stacking factor out of all measure"},
      {OnCores("big.csv"), "a core of 1e36 mm"},
      {OnCores("ei",
               {"--set", "Kc=1e38", "--sweep", "F=50,60,400", "--candidates", "2", "-j", "3"}),
       "a sweep on threads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ProgramRun report = Batch(c.args);
    EXPECT_EQ(report.status, 205) << report.err;
    EXPECT_EQ(report.err.rfind("trafo-batch: data.txt, shell, mass", 0), 0u) << report.err;
    EXPECT_NE(report.err.find(": a result beyond the number range (about 1.7e38)"),
              std::string::npos)
        << report.err;
    EXPECT_NE(report.out.find("Runtime error 205 at "), std::string::npos) << report.out;

    const auto rows = CsvRows(c.args, 205);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
      EXPECT_EQ(row[FieldIndex("stop")], "205");
      EXPECT_EQ(row[FieldIndex("core")], "");
    }
  }
}

// A file of the working folder named as a shipped catalogue: the name reads the shipped one, and
// a note says so and how the file is named; ./ei reads the file, without a note.
TEST_F(BatchCatalogueFaults, ALocalFileNamedAsACatalogueIsToldApart) {
  WriteFile(dir.Path("ei"), kShellHeader + "MINE" + kHoldingCore);
  const auto shipped = CsvRows(OnCores("ei"));
  ASSERT_EQ(shipped.size(), 1u);
  EXPECT_EQ(shipped[0][FieldIndex("core")].rfind("EI", 0), 0u);
  const ProgramRun run = Batch(OnCores("ei"));
  EXPECT_EQ(run.err.rfind("trafo-batch: ei: the shipped catalogue, not the file ei of the working "
                          "folder (./ei names the file)\n",
                          0),
            0u)
      << run.err;

  const auto mine = CsvRows(OnCores("./ei"));
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0][FieldIndex("core")], "MINE");
  EXPECT_EQ(Batch(OnCores("./ei")).err.find("shipped catalogue"), std::string::npos);
}

// A table that never ends (a FIFO fed zeros or rows for ever) ends the run as a faulty table
// does, with the limit it passed; so do material figures that no material has, by line and column.
TEST_F(BatchCatalogueFaults, TablesThatAreNoTablesAreRefused) {
  WriteFile(dir.Path("mine.csv"),
            "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n"
            "S1,2.7,1.5,50,2,50,400,1.3,1.5,7.65,5,1.5\n");
  WriteFile(dir.Path("fast.csv"),
            "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n"
            "S2,2.7,100,50,2,400,50,1.3,1.5,7.65,0.9,1.5\n");
  trafo::testing::FifoFeed zeros(dir.Path("zeros.csv"), "", std::string(4096, '\0'));
  trafo::testing::FifoFeed rows(dir.Path("rows.csv"),
                                "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n",
                                "S,2.7,1.5,50,2,50,400,1.3,1.5,7.65,0.95,1.5\n");
  if (!zeros.error.empty()) GTEST_SKIP() << zeros.error;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {OnCores("zeros.csv"), "zeros.csv:1: a line longer than 64 KiB"},
      {{"-t", "shell", "-c", "mass", "--materials", "rows.csv", "data.txt"},
       "rows.csv:333334: more than 4000000 cells in the table"},
      {{"-t", "shell", "-c", "mass", "--materials", "mine.csv", "data.txt"},
       "mine.csv:2: Kc 5 is above 1: a stacking factor is the share of the stack that is iron"},
      {{"-t", "shell", "-c", "mass", "--materials", "fast.csv", "data.txt"},
       "fast.csv:2: B1 100 is above 2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramRun run = Batch(c.args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err.rfind("trafo-batch: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A core's name with control characters or bytes of no UTF-8 character reaches the notes, the
// report and the CSV escaped, as a message shows it.
TEST_F(BatchCatalogueFaults, CoreNamesAreWrittenEscaped) {
  WriteFile(dir.Path("odd.csv"), kShellHeader + "E\x1b[2J\x01\xff" + kHoldingCore);
  const std::string shown = "E\\x1b[2J\\x01\xEF\xBF\xBD";
  const ProgramRun report = Batch(OnCores("odd.csv"));
  ASSERT_EQ(report.status, 0) << report.err;
  // The report is made in code page 866, which has no U+FFFD.
  EXPECT_NE(report.out.find("Магнитопровод E\\x1b[2J\\x01?"), std::string::npos) << report.out;
  EXPECT_NE(report.err.find(shown + " has "), std::string::npos) << report.err;
  EXPECT_FALSE(HasRawBytes(report.out));
  EXPECT_FALSE(HasRawBytes(report.err));

  const ProgramRun csv = Batch(OnCores("odd.csv", {"-f", "csv"}));
  EXPECT_FALSE(HasRawBytes(csv.out));
  const auto rows = ParseCsv(csv.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][FieldIndex("core")], shown);
}

// The legacy search takes any heat transfer alpha; a negative one gives a negative overheat,
// which meets no t_max: t_met is false, the notes field and the summary line say why, and the
// design is no stop.
TEST_F(BatchCatalogueFaults, ANegativeOverheatIsFlagged) {
  const std::vector<std::string> args = {"-t",    "shell",         "-c",      "mass",
                                         "--set", "alpha=-0.0012", "data.txt"};
  const auto rows = CsvRows(args);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_LT(std::strtod(rows[0][FieldIndex("t")].c_str(), nullptr), 0);
  EXPECT_EQ(rows[0][FieldIndex("t_met")], "false");
  EXPECT_NE(rows[0][FieldIndex("notes")].find("negative_overheat"), std::string::npos);
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("1 has a negative overheat t (alpha or a loss below zero), no t_max met"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("exceeds the allowed overheat"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trafo::batch::testing
