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
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"
#include "tests/app/sample_data.h"
#include "tests/batch/batch_process.h"
#include "tests/batch/json_value.h"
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

using trafo::testing::kSampleData;
using trafo::testing::ReadFile;
using trafo::testing::WriteFile;

// The 19 lines of one report, ending in CR LF.
constexpr int kReportLines = 19;

// The fields of a CSV row and a JSON object, in order, as users' scripts address them.
const std::vector<std::string> kFields = {
    "file", "type", "criterion",  "search",     "Ko",    "Kc",   "Kf",   "R",
    "Pg",   "B1",   "AF",         "Fn",         "Fv",    "GMH",  "GMK",  "gc_density",
    "F1",   "P1",   "alpha",      "gk_density", "t_max", "F",    "b_lo", "b_hi",
    "j_lo", "j_hi", "x_lo",       "x_hi",       "y_lo",  "y_hi", "z_lo", "z_hi",
    "stop", "b",    "j",          "x",          "y",     "z",    "t",    "obj",
    "am",   "bm",   "cok",        "kpd",        "s",     "pc",   "pk",   "lw",
    "gk",   "gc",   "evaluations"};

std::size_t FieldIndex(const std::string& name) {
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (kFields[k] == name) return k;
  }
  throw std::logic_error("no field " + name);
}

class BatchProgram : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir.Path("data.txt"), kSampleData); }

  ProgramRun Batch(const std::vector<std::string>& args, const std::string& input = "") {
    return RunBatch(dir, args, input);
  }
  // The rows of a CSV run below its header, which must be the field list.
  std::vector<std::vector<std::string>> CsvRows(const std::vector<std::string>& args,
                                                int status = 0) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), {"-f", "csv"});
    const ProgramRun run = Batch(all);
    EXPECT_EQ(run.status, status) << run.err;
    std::vector<std::vector<std::string>> rows = ParseCsv(run.out);
    if (rows.empty()) {
      ADD_FAILURE() << "no header";
      return rows;
    }
    EXPECT_EQ(rows[0], kFields);
    rows.erase(rows.begin());
    for (const auto& row : rows) EXPECT_EQ(row.size(), kFields.size());
    return rows;
  }
  // The files in the test's folder, besides the data file.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name != "data.txt") names.insert(name);
    }
    return names;
  }

  TempDir dir;
};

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
  const auto answer = [&](std::string_view prompt, std::string_view keys) {
    if (!trafo::testing::WaitFor(session, prompt)) {
      ADD_FAILURE() << "no prompt \"" << prompt << "\"; screen:\n" << session.screen;
      return false;
    }
    trafo::testing::Type(session, keys);
    return true;
  };
  const bool answered = answer("(введите T)", typeKey + "\r") &&
                        answer("(введите V)", criterionKey + "\r") && answer("(Y/N)?", "Y\r") &&
                        answer("Введите имя входного файла? ", "data.txt\r") &&
                        answer("Введите имя выходного файла? ", "report.txt\r") &&
                        answer("Для выхода нажми любую клавишу ...", "q");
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
    for (const std::string locale : {"C.UTF-8", "C", "POSIX"}) {
      const ProgramRun utf8 =
          RunBatch(dir, {"-t", c.type, "-c", c.criterion, "data.txt"}, "", locale);
      EXPECT_EQ(utf8.out, WithoutCarriageReturns(Cp866ToUtf8(report))) << locale;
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
  EXPECT_EQ(SplitLines(report.out, "\n").size(), static_cast<std::size_t>(kReportLines));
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
    args.back() = "8";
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
  for (std::size_t k = stop + 1; k < kFields.size(); ++k) {
    EXPECT_EQ(rows[1][k], "") << kFields[k];
    EXPECT_NE(rows[0][k], "") << kFields[k];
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

TEST_F(BatchProgram, JsonParsesAndHoldsTheSameValuesAsCsv) {
  const std::vector<std::string> args = {"-t",      "shell",      "-c",      "mass,volume",
                                         "--sweep", "Fv=50,1000", "data.txt"};
  std::vector<std::string> json = args;
  json.insert(json.end(), {"-f", "json", "-o", "out.json"});
  const ProgramRun run = Batch(json);
  EXPECT_EQ(run.status, 200) << run.err;
  const std::string text = ReadFile(dir.Path("out.json"));
  std::string error;
  const std::optional<JsonValue> value = ParseJson(text, &error);
  ASSERT_TRUE(value) << error << "\n" << text;
  ASSERT_EQ(value->kind, JsonValue::Kind::kArray);
  const auto rows = CsvRows(args, 200);
  ASSERT_EQ(value->items.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const JsonValue& object = value->items[r];
    ASSERT_EQ(object.members.size(), kFields.size());
    for (std::size_t k = 0; k < kFields.size(); ++k) {
      const auto& [name, v] = object.members[k];
      EXPECT_EQ(name, kFields[k]);
      // An empty CSV field is null; text is a string; numbers are written alike.
      if (rows[r][k].empty()) {
        EXPECT_EQ(v.kind, JsonValue::Kind::kNull) << name;
      } else {
        EXPECT_EQ(v.kind, k < 4 ? JsonValue::Kind::kString : JsonValue::Kind::kNumber) << name;
        EXPECT_EQ(v.text, rows[r][k]) << name;
      }
    }
  }
  const std::string python = FindPython();
  if (python.empty()) {
    std::cout << "python3 not found: checked by the test's own reader only\n";
    return;
  }
  const std::string check = "'" + python +
                            "' -c 'import json, sys; d = json.load(open(sys.argv[1])); "
                            "sys.exit(0 if len(d) == 4 and d[0][\"stop\"] == 200 else 1)' '" +
                            dir.Path("out.json") + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << text;
}

// The elements of an XML text balance, and its attributes are quoted: enough to find a document
// that was cut short or wrongly escaped.
bool WellFormedXml(const std::string& xml, std::string& error) {
  std::vector<std::string> open;
  std::size_t at = xml.find("<svg");
  if (at == std::string::npos) return error = "no <svg>", false;
  while ((at = xml.find('<', at)) != std::string::npos) {
    const std::size_t end = xml.find('>', at);
    if (end == std::string::npos) return error = "unclosed tag", false;
    std::string tag = xml.substr(at + 1, end - at - 1);
    if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return error = "quotes in " + tag, false;
    if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return error = "stray </" + tag, false;
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(tag.substr(0, tag.find_first_of(" \n")));
    }
    const std::string text = xml.substr(end + 1, xml.find('<', end) - end - 1);
    for (std::size_t amp = text.find('&'); amp != std::string::npos;
         amp = text.find('&', amp + 1)) {
      const std::string_view rest = std::string_view(text).substr(amp);
      if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
          !rest.starts_with("&quot;")) {
        return error = "bare & in " + text, false;
      }
    }
    at = end;
  }
  if (!open.empty()) return error = "unclosed <" + open.back() + ">", false;
  return true;
}

TEST_F(BatchProgram, PlotIsWellFormedWithOnePointPerFinishedDesign) {
  WriteFile(dir.Path("R&D <1>.txt"), kSampleData);
  const ProgramRun run =
      Batch({"-t", "shell,toroid", "-c", "mass,volume", "--sweep", "Fv=1000,50,1500,2000,2500",
             "--plot", "chart.svg", "-f", "csv", "R&D <1>.txt"});
  EXPECT_EQ(run.status, 200) << run.err;
  const auto rows = ParseCsv(run.out);
  long finished = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) finished += rows[r][FieldIndex("stop")].empty();
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(finished, 16);

  const std::string svg = ReadFile(dir.Path("chart.svg"));
  std::string error;
  EXPECT_TRUE(WellFormedXml(svg, error)) << error;
  long circles = 0;
  for (std::size_t at = 0; (at = svg.find("<circle", at)) != std::string::npos; ++at) ++circles;
  EXPECT_EQ(circles, finished);
  for (const std::string label : {"R&amp;D &lt;1&gt;.txt", "Specific mass Ves", "kg/(V·A)",
                                  "dm³/(V·A)", "Efficiency, %", "Fv, Hz", "shell", "toroid"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  const std::string python = FindPython();
  if (python.empty()) {
    std::cout << "python3 not found: checked by the test's own balance check only\n";
    return;
  }
  const std::string check =
      "'" + python +
      "' -c 'import sys, xml.dom.minidom as m; "
      "d = m.parse(sys.argv[1]); "
      "sys.exit(0 if len(d.getElementsByTagName(\"circle\")) == 16 else 1)' '" +
      dir.Path("chart.svg") + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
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
