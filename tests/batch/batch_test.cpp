// trafo-batch as a user runs it: its outputs against trafo's own report, against the design
// function, against each other for sweeps and job counts; its stops and usage errors.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/data_file.h"
#include "io/design_warnings.h"
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"
#include "run/input_names.h"
#include "tests/app/sample_data.h"
#include "tests/batch/batch_program.h"
#include "tests/testing/pty.h"

namespace trafo::batch::testing {
namespace {

// "Runtime error NNN at XXXX:YYYY." with the code NNN and upper-case hexadecimal groups.
bool IsStopLine(const std::string& line, const std::string& code) {
  const std::string head = "Runtime error " + code + " at ";
  if (line.size() != head.size() + 10 || line.compare(0, head.size(), head) != 0) return false;
  const std::string place = line.substr(head.size());
  for (std::size_t k = 0; k < 9; ++k) {
    const char c = place[k];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (k == 4 ? c != ':' : !hex) return false;
  }
  return place[9] == '.';
}

// The 19 lines of one report, ending in CR LF.
constexpr int kReportLines = 19;

std::string Cp866ToUtf8(const std::string& cp866) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP866 conversion");
  std::string out(cp866.size() * 4, '\0');
  char* in = const_cast<char*>(cp866.data());
  std::size_t inLeft = cp866.size(), outLeft = out.size();
  char* next = out.data();
  iconv(cd, &in, &inLeft, &next, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The report that the dialogue writes for the data file, answering as a user would.
std::string DialogueReport(const TempDir& dir, const std::string& typeKey,
                           const std::string& criterionKey) {
  trafo::testing::PtySession session;
  try {
    session = trafo::testing::StartTrafo({dir.path(), ""});
  } catch (const std::runtime_error&) {
    return "";
  }
  const bool answered =
      trafo::testing::Answer(session, {{"(введите T)", typeKey + "\r"},
                                       {"(введите V)", criterionKey + "\r"},
                                       {"(Y/N)?", "Y\r"},
                                       {"Введите имя входного файла? ", "data.txt\r"},
                                       {"Введите имя выходного файла? ", "report.txt\r"},
                                       {"Для выхода нажми любую клавишу ...", "q"}});
  const int status = answered ? trafo::testing::WaitExit(session) : -1;
  trafo::testing::Close(session);
  EXPECT_EQ(status, 0) << session.screen;
  return ReadFile(dir.Path("report.txt"));
}

bool PseudoTerminals() {
  trafo::testing::PtySession session;
  try {
    session = trafo::testing::StartTrafo({"/", ""});
  } catch (const std::runtime_error&) {
    return false;
  }
  trafo::testing::Close(session);
  return true;
}

TEST_F(BatchProgram, Cp866ReportIsByteForByteTheDialoguesReportFile) {
  if (!PseudoTerminals()) GTEST_SKIP() << "no pseudo-terminal to run the dialogue on";
  struct Case {
    std::string typeKey, criterionKey, type, criterion;
  };
  for (const Case& c : {Case{"B", "M", "shell", "mass"}, Case{"T", "V", "toroid", "volume"}}) {
    SCOPED_TRACE(c.type + " " + c.criterion);
    const std::string report = DialogueReport(dir, c.typeKey, c.criterionKey);
    ASSERT_EQ(SplitLines(report, "\r\n").size(), static_cast<std::size_t>(kReportLines));

    const ProgramRun cp866 =
        Batch({"-t", c.type, "-c", c.criterion, "--encoding", "cp866", "data.txt"});
    EXPECT_EQ(cp866.status, 0) << cp866.err;
    EXPECT_EQ(cp866.out, report);
    // In the terminal's set, C and POSIX taken as UTF-8, with Unix line ends.
    // The dialogue's warnings follow, as its closing screen shows them.
    Problem problem;
    ReadDataFile(problem, dir.Path("data.txt"));
    problem.type = c.type == "shell" ? TransformerType::kShell : TransformerType::kToroidal;
    problem.criterion = c.criterion == "mass" ? Criterion::kMass : Criterion::kVolume;
    std::string warned = report;
    for (const std::string& line : DesignWarnings(problem, DesignTransformer(problem))) {
      warned += line + "\r\n";
    }
    for (const std::string locale : {"C.UTF-8", "C", "POSIX"}) {
      const ProgramRun utf8 =
          RunBatch(dir, {"-t", c.type, "-c", c.criterion, "data.txt"}, "", locale);
      EXPECT_EQ(utf8.out, WithoutCarriageReturns(Cp866ToUtf8(warned))) << locale;
    }
  }
}

TEST_F(BatchProgram, CsvFieldsReadBackToTheValuesOfTheDesignFunction) {
  const auto rows = CsvRows({"-t", "shell,toroid", "-c", "mass,volume", "data.txt"});
  ASSERT_EQ(rows.size(), 4u);
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  const std::pair<TransformerType, Criterion> order[] = {
      {TransformerType::kShell, Criterion::kMass},
      {TransformerType::kShell, Criterion::kVolume},
      {TransformerType::kToroidal, Criterion::kMass},
      {TransformerType::kToroidal, Criterion::kVolume}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    problem.type = order[r].first;
    problem.criterion = order[r].second;
    const Design d = DesignTransformer(problem);
    const std::vector<std::string>& row = rows[r];
    const auto number = [&](const std::string& name) {
      const std::string& text = row[FieldIndex(name)];
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      EXPECT_TRUE(!text.empty() && *end == '\0') << name << " = '" << text << "'";
      return v;
    };
    SCOPED_TRACE(row[1] + " " + row[2]);
    EXPECT_EQ(row[0], "data.txt");
    EXPECT_EQ(row[3], "legacy");
    EXPECT_EQ(row[FieldIndex("stop")], "");
    for (int k = 0; k < kParameterCount; ++k) {
      EXPECT_EQ(number(kFields[4 + k]), ParameterAt(problem.params, k).value) << kFields[4 + k];
    }
    for (int k = 0; k < kDesignVariables; ++k) {
      EXPECT_EQ(number(kFields[22 + 2 * k]), problem.box.Lo[k].value);
      EXPECT_EQ(number(kFields[23 + 2 * k]), problem.box.Hi[k].value);
      EXPECT_EQ(number(kFields[33 + k]), d.point[k].value) << kFields[33 + k];
    }
    const std::pair<std::string, Real> quantities[] = {
        {"t", d.q.t},     {"obj", d.q.obj}, {"am", d.q.am}, {"bm", d.q.bm},
        {"cok", d.q.cok}, {"kpd", d.q.kpd}, {"s", d.q.s},   {"pc", d.q.pc},
        {"pk", d.q.pk},   {"lw", d.q.lw},   {"gk", d.q.gk}, {"gc", d.q.gc}};
    for (const auto& [name, value] : quantities) EXPECT_EQ(number(name), value.value) << name;
    EXPECT_EQ(number("evaluations"), static_cast<double>(d.evaluations));
  }
}

TEST_F(BatchProgram, ThoroughSearchGivesTheDesignOfItsFunctionAndNeverALegacyOneThatIsBetter) {
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  problem.type = TransformerType::kShell;
  problem.criterion = Criterion::kMass;
  const Design thorough = DesignThorough(problem);
  const Design legacy = DesignTransformer(problem);
  for (const std::string jobs : {"1", "3"}) {
    const auto rows = CsvRows({"-t", "shell", "-c", "mass", "--search", "thorough", "-j", jobs,
                               "--sweep", "t_max=40,50", "data.txt"});
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string>& row = rows[1];  // t_max 50, as in the data file
    EXPECT_EQ(row[3], "thorough");
    EXPECT_EQ(std::strtod(row[FieldIndex("obj")].c_str(), nullptr), thorough.q.obj.value);
    EXPECT_EQ(std::strtod(row[FieldIndex("b")].c_str(), nullptr), thorough.point.b().value);
  }
  EXPECT_LT(thorough.q.obj, legacy.q.obj);
  EXPECT_LE(thorough.q.t, problem.params.t_max);
  const ProgramRun report =
      Batch({"-t", "shell", "-c", "mass", "--search", "thorough", "data.txt"});
  EXPECT_EQ(report.status, 0) << report.err;
  // The report, then the warnings of the dialogue's closing screen if any.
  const std::vector<std::string> lines = SplitLines(report.out, "\n");
  ASSERT_GE(lines.size(), static_cast<std::size_t>(kReportLines));
  if (lines.size() > static_cast<std::size_t>(kReportLines)) {
    EXPECT_EQ(lines[kReportLines].rfind("Внимание! ", 0), 0u) << report.out;
  }
}

TEST_F(BatchProgram, SweepRowsComeInOrderAndEqualSingleDesignsWithSet) {
  const auto rows = CsvRows(
      {"-t", "toroid", "-c", "mass", "--sweep", "F=100:400:4", "--sweep", "Pg=50,100", "data.txt"});
  ASSERT_EQ(rows.size(), 8u);
  const char* const f[] = {"100", "200", "300", "400"};
  const char* const pg[] = {"50", "100"};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    // The first sweep varies slowest; both ends of F=FROM:TO:COUNT are among the values.
    EXPECT_EQ(rows[r][FieldIndex("F")], f[r / 2]);
    EXPECT_EQ(rows[r][FieldIndex("Pg")], pg[r % 2]);
    const auto single =
        CsvRows({"-t", "toroid", "-c", "mass", "--set", std::string("F=") + f[r / 2], "--set",
                 std::string("Pg=") + pg[r % 2], "data.txt"});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(rows[r], single[0]);
  }
}

TEST_F(BatchProgram, SearchListDesignsEachMethodAfterTheCriterionAndBeforeTheSweeps) {
  const auto rows = CsvRows({"-t", "shell,toroid", "-c", "mass", "--search", "thorough,legacy",
                             "--sweep", "F=100,400", "-j", "3", "data.txt"});
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    const std::string type = r < 4 ? "shell" : "toroid";
    const std::string search = r % 4 < 2 ? "thorough" : "legacy";
    const std::string f = r % 2 == 0 ? "100" : "400";
    EXPECT_EQ(rows[r][FieldIndex("type")], type);
    EXPECT_EQ(rows[r][FieldIndex("search")], search);
    EXPECT_EQ(rows[r][FieldIndex("F")], f);
    // Each row is the design that the one method gives alone.
    const auto single =
        CsvRows({"-t", type, "-c", "mass", "--search", search, "--set", "F=" + f, "data.txt"});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(rows[r], single[0]);
  }
}

TEST_F(BatchProgram, OutputIsTheSameForEveryJobCount) {
  // Fv = Fn stops the second design of the sweep; the first stop decides the status.
  const std::vector<std::string> sweep = {
      "-t", "shell,toroid", "-c", "mass,volume", "--sweep", "Fv=1000,50,3000,7000", "data.txt"};
  for (const std::string format : {"report", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = sweep;
    args.insert(args.end(), {"-f", format});
    args.insert(args.end(), {"-j", "1"});
    const ProgramRun one = Batch(args);
    // Replaced whole, not assigned a literal: g++ 12 at -O3 warns falsely (-Wrestrict) of the
    // assignment of "8" over the string "1".
    args.pop_back();
    args.emplace_back("8");
    const ProgramRun eight = Batch(args);
    EXPECT_EQ(one.status, 200) << one.err;
    EXPECT_EQ(eight.status, one.status);
    EXPECT_EQ(eight.out, one.out);
    EXPECT_FALSE(one.out.empty());
  }
}

TEST_F(BatchProgram, DesignThatStopsGivesItsRowAndTheExitStatus) {
  const auto rows =
      CsvRows({"-t", "shell", "-c", "mass", "--sweep", "Fv=1000,50,2000", "data.txt"}, 200);
  ASSERT_EQ(rows.size(), 3u);
  const std::size_t stop = FieldIndex("stop");
  EXPECT_EQ(rows[0][stop], "");
  EXPECT_EQ(rows[1][stop], "200");
  EXPECT_EQ(rows[2][stop], "");
  EXPECT_EQ(rows[1][FieldIndex("Fv")], "50");  // the problem is still shown
  for (std::size_t k = stop + 1; k <= FieldIndex("evaluations"); ++k) {
    EXPECT_EQ(rows[1][k], "") << kFields[k];
    // The bounds met and the notes are empty when there are none.
    if (kFields[k] != "on_bounds" && kFields[k] != "notes") {
      EXPECT_NE(rows[0][k], "") << kFields[k];
    }
  }

  // The report shows the stop line in place of its report, after the line naming the design.
  const ProgramRun report = Batch(
      {"-t", "shell", "-c", "mass", "--sweep", "Fv=1000,50", "--encoding", "cp866", "data.txt"});
  EXPECT_EQ(report.status, 200);
  const std::vector<std::string> lines = SplitLines(report.out, "\r\n");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + kReportLines + 2));
  EXPECT_EQ(lines[0], "data.txt: shell, mass, Fv=1000");
  EXPECT_EQ(lines[kReportLines + 1], "data.txt: shell, mass, Fv=50");
  EXPECT_TRUE(IsStopLine(lines.back(), "200")) << lines.back();
}

// A swept value that stops a design gives the design's row and a stop line naming the value,
// the voltages of the windings included.
TEST_F(BatchProgram, StopLineNamesTheSweptValueThatStops) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
    const char* reason;
  };
  const Case cases[] = {
      {{"--sweep", "Pg=0,100"}, "Pg=0", "no power: the core section is 0 and the model divides"},
      {{"--sweep", "Fv=50,1000"}, "Fv=50", "Fv = Fn: the loss coefficient's line divides by 0"},
      {{"--sweep", "x_lo=0,0.5"}, "x_lo=0", "the search visits the bound, a core of no width"},
      {{"--set", "U1=230", "--sweep", "U2=0,12"}, "U2=0", "no secondary voltage, no turns"},
      {{"--set", "U2=12", "--sweep", "U1=0,230"}, "U1=0", "no primary voltage, no turns"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-t", "shell", "-c", "mass", "-f", "csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("data.txt");
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 200) << c.reason << "\n" << run.err;
    EXPECT_NE(run.err.find("data.txt, shell, mass, " + c.named + ": "), std::string::npos)
        << c.reason << "\n"
        << run.err;
    const std::vector<std::vector<std::string>> rows = ParseCsv(run.out);
    ASSERT_EQ(rows.size(), 3u) << c.reason;
    EXPECT_EQ(rows[1][FieldIndex("stop")], "200") << c.reason;
    EXPECT_EQ(rows[2][FieldIndex("stop")], "") << c.reason;
  }

  // Every name a sweep takes, each swept at one value, Pg at one that stops: the line names all.
  std::vector<std::string> args = {"-t", "shell", "-c", "mass", "-f", "csv"};
  std::string named;
  for (int k = 0; k < run::kCommandLineInputCount; ++k) {
    const std::string name(run::InputNameOf(k).name);
    const std::string value = name == "Pg" ? "0" : "1";
    args.insert(args.end(), {"--sweep", name + "=" + value});
    named += ", " + name + "=" + value;
  }
  args.push_back("data.txt");
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 200) << run.err;
  EXPECT_NE(run.err.find("data.txt, shell, mass" + named + ": "), std::string::npos) << run.err;
}

TEST_F(BatchProgram, DataFileThatCannotBeReadStopsEachOfItsDesigns) {
  WriteFile(dir.Path("bad.txt"), "0.3\r\nnot-a-number\r\n");
  const ProgramRun run = Batch({"-f", "csv", "-t", "shell", "-c", "mass,volume", "--set", "F=50",
                                "data.txt", "missing.txt", "bad.txt", "-"},
                               kSampleData);
  EXPECT_EQ(run.status, 2) << run.err;  // ENOENT, the first stop in output order
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 9u);
  const std::size_t stop = FieldIndex("stop");
  const char* const files[] = {"data.txt", "missing.txt", "bad.txt", "-"};
  const char* const stops[] = {"", "2", "106", ""};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][0], files[(r - 1) / 2]);
    EXPECT_EQ(rows[r][stop], stops[(r - 1) / 2]) << rows[r][0];
    // What the command line gives is known even of a file that was not read.
    EXPECT_EQ(rows[r][FieldIndex("F")], "50");
  }
  EXPECT_EQ(rows[3][FieldIndex("Ko")], "");
  // The standard input designs as the file does.
  for (std::size_t k = 1; k < kFields.size(); ++k) EXPECT_EQ(rows[7][k], rows[1][k]) << kFields[k];
}

TEST_F(BatchProgram, UsageErrorsWriteOneLineAndNothingElse) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of the line on standard error
  };
  const std::string file = "data.txt";
  const Case cases[] = {
      {{"-c", "mass", file}, "no transformer type"},
      {{"-t", "shell", file}, "no criterion"},
      {{"-t", "shell", "-c", "mass"}, "no data file"},
      {{"-t", "shell", "-c", "mass", "--frobnicate", file}, "unknown option '--frobnicate'"},
      {{"-t", "shell", "-c", "mass", "-x", file}, "unknown option '-x'"},
      {{"-t", "core", "-c", "mass", file}, "unknown value 'core'"},
      {{"-t", "shell,shell", "-c", "mass", file}, "given twice"},
      {{"-t", "shell", "-c", "mass", "--set", "Q=1", file}, "unknown name 'Q'"},
      {{"-t", "shell", "-c", "mass", "--set", "F=4O0", file}, "'4O0' is not a number"},
      {{"-t", "shell", "-c", "mass", "--set", "F= 400", file}, "is not a number"},
      {{"-t", "shell", "-c", "mass", "--set", "F=400 500", file}, "is not a number"},
      {{"-t", "shell", "-c", "mass", "--set", "F=", file}, "is not a number"},
      {{"-t", "shell", "-c", "mass", "--set", "F=1e99", file}, "is not a number"},
      {{"-t", "shell", "-c", "mass", "--set", "F", file}, "not NAME=VALUE"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1:2", file}, "not FROM:TO:COUNT"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1:2:0", file}, "not a count"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1:2:1", file}, "one value"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1,,2", file}, "is not a number"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1,2", "--sweep", "F=3,4", file}, "swept twice"},
      {{"-t", "shell", "-c", "mass", "--set", "F=1", "--sweep", "F=3,4", file},
       "both set and swept"},
      {{"-t", "shell", "-c", "mass", "--plot", "c.svg", file}, "exactly one --sweep"},
      {{"-t", "shell", "-c", "mass", "--plot", "c.svg", "--sweep", "F=1,2", "--sweep", "R=1,2",
        file},
       "exactly one --sweep"},
      {{"-t", "shell", "-c", "mass", "-f", "xml", file}, "unknown value 'xml'"},
      {{"-t", "shell", "-c", "mass", "-f", "csv", "--encoding", "cp866", file},
       "report format only"},
      {{"-t", "shell", "-c", "mass", "--encoding", "koi8", file}, "unknown value 'koi8'"},
      {{"-t", "shell", "-c", "mass", "--search", "fast", file}, "unknown search 'fast'"},
      {{"-t", "shell", "-c", "mass", "--search", "legacy,fast", file}, "unknown search 'fast'"},
      {{"-t", "shell", "-c", "mass", "--search", "thorough,thorough", file}, "given twice"},
      {{"-t", "shell", "-c", "mass", "--search", "thorough,", file}, "unknown search ''"},
      // A method of the list that takes no requirements.
      {{"-t", "shell", "-c", "mass", "--search", "thorough,legacy", "--require", "kpd>=0.9", file},
       "--require needs --search thorough"},
      {{"-t", "shell", "-c", "mass", "--search", "legacy,thorough", "--pareto", "kpd", file},
       "--pareto designs by the thorough search"},
      {{"-t", "shell", "-c", "mass", "-j", "0", file}, "not a number of jobs"},
      {{"-t", "shell", "-c", "mass", "-j", "two", file}, "not a number of jobs"},
      {{"-t", "shell", "-c", "mass", "-o"}, "-o needs a value"},
      {{"-t", "shell", "-c", "mass", "--help=yes", file}, "takes no value"},
      {{"-t", "shell", "-c", "mass", "-", "-"}, "only once"},
      {{"-t", "shell", "-c", "mass", "--sweep", "F=1:2:100000", "--sweep", "R=1:2:100000", file},
       "more than"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"-o", "out.txt"});
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("trafo-batch: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Files(), std::set<std::string>()) << "a usage error wrote a file";
  }
}

TEST_F(BatchProgram, HelpAndVersionGoToTheStandardOutput) {
  const ProgramRun help = Batch({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: trafo-batch"), std::string::npos);
  const ProgramRun version = Batch({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("trafo-batch ", 0), 0u);
}

TEST_F(BatchProgram, OutputFilesAreWrittenWholeOrNotAtAll) {
  const std::vector<std::string> args = {"-t",  "shell",   "-c",         "mass",    "-f",
                                         "csv", "--sweep", "Fv=50,1000", "data.txt"};
  std::vector<std::string> toFile = args;
  toFile.insert(toFile.end(), {"-o", "result.csv", "--plot", "chart.svg"});
  const ProgramRun written = Batch(toFile);
  EXPECT_EQ(written.status, 200) << written.err;  // a stopped design is still written
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadFile(dir.Path("result.csv")), Batch(args).out);
  EXPECT_EQ(Files(), (std::set<std::string>{"chart.svg", "result.csv"}));  // no temporaries left

  // A folder that is not there: a message, status 74, and no file anywhere.
  std::vector<std::string> nowhere = args;
  nowhere.insert(nowhere.end(), {"-o", "result.csv", "--plot", "missing/chart.svg"});
  std::filesystem::remove(dir.Path("result.csv"));
  std::filesystem::remove(dir.Path("chart.svg"));
  const ProgramRun failed = Batch(nowhere);
  EXPECT_EQ(failed.status, 74);
  EXPECT_EQ(failed.err.rfind("trafo-batch: missing/chart.svg: ", 0), 0u) << failed.err;
  EXPECT_EQ(Files(), std::set<std::string>());
}

}  // namespace
}  // namespace trafo::batch::testing
