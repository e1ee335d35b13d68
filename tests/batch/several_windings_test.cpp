// Several secondaries, centre taps and rectifier loads from trafo-batch's command line: the
// designs as built, the fields of every winding in CSV and JSON, the overall power they give,
// and the winding lists and powers refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"
#include "tests/batch/json_output.h"
#include "tests/testing/readme.h"

namespace trafo::batch::testing {
namespace {

const std::string kMains = std::string(TRAFO_SOURCE_DIR) + "/samples/mains-shell-50hz.txt";

// A centre-tapped 2 x 9 V winding, a bridge giving 12 V DC with a 115 V winding besides and a
// centre tap's rectifier, each designed as built on a 50 Hz core (the README's examples design a
// bridge alone): every one fits its window, stays within t_max as wound and gives at least the
// voltage asked at full load.
TEST_F(BatchProgram, CentreTapsAndRectifiersAreDesignedAsBuilt) {
  const struct {
    const char* voltages;
    double Pg_least;  // the overall power is at least the secondaries' rated output
    const char* load;
  } rows[] = {
      {"230:2x9@1", 18, "2x ac"},
      {"230:12dc@1/bridge,115@0.1", 23.5, "bridge"},
      {"230:5@2/centre-tap", 10, "centre-tap"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.voltages);
    const ProgramRun run =
        Batch({"-f", "json", "-t", "shell", "-c", "mass", "--search", "built", "--voltages",
               row.voltages, "--capacitor", "4700", kMains});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Pg is the overall power of the windings"), std::string::npos)
        << run.err;
    const Json o = JsonOf(run)[0];
    EXPECT_EQ(o["fits"], true);
    EXPECT_EQ(o["t_built_met"], true);
    EXPECT_LE(o["t_built"].get<double>(), o["t_max"].get<double>());
    EXPECT_GE(o["Pg"].get<double>(), row.Pg_least);
    EXPECT_EQ(o["load"], row.load);
    ASSERT_TRUE(o["secondaries"].is_array());
    for (const Json& s : o["secondaries"]) {
      EXPECT_GE(s["U_load"].get<double>(), s["U"].get<double>());
      EXPECT_EQ(s["U_met"], true);
    }
    const bool rectified = std::string(row.load) != "2x ac";
    EXPECT_EQ(o["form_factor"].is_number(), rectified);
    if (rectified) {
      EXPECT_GT(o["form_factor"].get<double>(), 1.3);
      EXPECT_LT(o["form_factor"].get<double>(), 2.6);
      EXPECT_EQ(o["capacitor"], 4700);
      EXPECT_GT(o["I_peak"].get<double>(), o["I2"].get<double>());
    }
  }
}

// Three windings: winding 3's columns follow every field of a two-winding row, and JSON's array
// holds each secondary's figures under the names they share, the same values as the columns.
TEST_F(BatchProgram, EveryWindingHasItsColumnsAndJsonItsArray) {
  const std::vector<std::string> args = {"-t", "shell", "-c", "mass", "--voltages",
                                         "115:12@8.33,115@0.182", kMains};
  std::vector<std::string> csv = args;
  csv.insert(csv.begin(), {"-f", "csv"});
  const ProgramRun table = Batch(csv);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::vector<std::string>> rows = ParseCsv(table.out);
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::string>& header = rows[0];
  ASSERT_GT(header.size(), kFields.size());
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + kFields.size()), kFields)
      << "no column of a two-winding table moves";
  const std::vector<std::string> third(header.begin() + kFields.size(), header.end());
  for (const char* name : {"U3", "N3", "I3", "wire3", "R3", "U3_load", "regulation3",
                           "window_share3", "form_factor3", "U3_rms"}) {
    EXPECT_NE(std::find(third.begin(), third.end(), name), third.end()) << name;
  }
  EXPECT_EQ(third.front(), "U3");

  std::vector<std::string> json = args;
  json.insert(json.begin(), {"-f", "json"});
  const Json o = JsonOf(Batch(json))[0];
  ASSERT_EQ(o["secondaries"].size(), 2u);
  const Json& s2 = o["secondaries"][0];
  const Json& s3 = o["secondaries"][1];
  EXPECT_EQ(s2["U"], o["U2"]);
  EXPECT_EQ(s2["N"], o["N2"]);
  EXPECT_EQ(s2["regulation"], o["regulation"]);
  EXPECT_EQ(s3["U"], 115);
  EXPECT_EQ(s3["N"], o["N3"]);
  EXPECT_EQ(s3["wire"], o["wire3"]);
  EXPECT_EQ(s3["load"], "ac");
  EXPECT_DOUBLE_EQ(o["Pg"].get<double>(), 12 * 8.33 + 115 * 0.182);
  EXPECT_EQ(o["regulation_worst"],
            std::max(o["regulation"].get<double>(), o["regulation3"].get<double>()));
  EXPECT_NEAR(o["window_share1"].get<double>() + o["window_share2"].get<double>() +
                  o["window_share3"].get<double>(),
              1, 1e-12);
  // The report has a block of its own for winding 3.
  const ProgramRun report = Batch(args);
  EXPECT_NE(report.out.find("Обмотка 3"), std::string::npos);
  EXPECT_NE(report.out.find("Число витков обмотки 3 N3="), std::string::npos);
}

// One secondary at its current is the plain transformer of that power, column for column.
TEST_F(BatchProgram, OneSecondaryAtItsCurrentIsThePlainDesignOfThatPower) {
  const std::vector<std::vector<std::string>> stated =
      CsvRows({"-t", "shell,toroid", "-c", "mass", "--voltages", "230:12@2", "data.txt"});
  const std::vector<std::vector<std::string>> plain = CsvRows(
      {"-t", "shell,toroid", "-c", "mass", "--voltages", "230:12", "--set", "Pg=24", "data.txt"});
  EXPECT_EQ(stated, plain);
}

// Requirements name any winding's figures and the worst regulation; the built search meets them.
TEST_F(BatchProgram, RequirementsNameEachWindingsFigures) {
  const ProgramRun run =
      Batch({"-f", "json", "-t", "shell", "-c", "mass", "--search", "built", "--voltages",
             "230:12@2,24@0.5", "--require", "regulation_worst<=0.08", "--require",
             "regulation3<=0.07", kMains});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json o = JsonOf(run)[0];
  EXPECT_EQ(o["constraints_met"], true);
  EXPECT_LE(o["regulation_worst"].get<double>(), 0.08);
  EXPECT_LE(o["regulation3"].get<double>(), 0.07);
  EXPECT_EQ(o["fits"], true);
  // Winding 4 is not there.
  const ProgramRun missing = Batch({"-t", "shell", "-c", "mass", "--search", "thorough",
                                    "--voltages", "230:12@2,24@0.5", "--require",
                                    "regulation4<=0.07", kMains});
  EXPECT_EQ(missing.status, 64);
  EXPECT_NE(missing.err.find("regulation4"), std::string::npos) << missing.err;
}

// A catalogue core is chosen for the windings of the list.
TEST_F(BatchProgram, CatalogueCoresWindEveryWinding) {
  const ProgramRun run = Batch({"-f", "json", "-t", "shell", "-c", "mass", "--cores", "ei",
                                "--voltages", "230:2x9@1,5@0.5/bridge", kMains});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json o = JsonOf(run)[0];
  EXPECT_EQ(o["core_holds"], true);
  EXPECT_EQ(o["fits"], true);
  EXPECT_EQ(o["t_built_met"], true);
  EXPECT_EQ(o["load3"], "bridge");
  EXPECT_GE(o["U3_load"].get<double>(), 5);
}

// What the winding list and the overall power refuse, with the part at fault.
TEST_F(BatchProgram, WindingListsAndPowersThatDisagreeAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* words;
  } rows[] = {
      {{"--voltages", "230:12/bridge"}, "'12/bridge' needs its current: U@I"},
      {{"--voltages", "230:12@"}, "'' is not a number (amperes)"},
      {{"--voltages", "230:12,9@1"}, "several secondaries state each its current"},
      {{"--voltages", "230:2x9@1/bridge"}, "its load says how it is tapped"},
      {{"--voltages", "230:12@1/rectifier"}, "has no load 'rectifier'"},
      {{"--voltages", "230:12dc@1"}, "gives DC volts to an ac load"},
      {{"--voltages", "230:12@-1"}, "is not above 0 (amperes)"},
      {{"--voltages", "230:12@2", "--set", "Pg=30"},
       "--set Pg disagrees with the overall power of the windings of --voltages, 24 V·A"},
      {{"--voltages", "230:12@1/bridge", "--set", "Pg=30"},
       "whose rectifiers' V·A the design works out: leave Pg out"},
      {{"--voltages", "230:12@2", "--sweep", "Pg=10,20"},
       "--sweep Pg: the overall power follows from the currents"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"-t", "shell", "-c", "mass"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("data.txt");
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64) << row.words;
    EXPECT_NE(run.err.find(row.words), std::string::npos) << run.err;
  }
  // A Pg that agrees, as it is printed, is taken.
  EXPECT_EQ(Batch({"-t", "shell", "-c", "mass", "--voltages", "115:12@8.33,115@0.182", "--set",
                   "Pg=120.9", "data.txt"})
                .status,
            0);
}

}  // namespace
}  // namespace trafo::batch::testing

namespace trafo::batch::testing {
namespace {

using trafo::testing::CommandAndOutput;
using trafo::testing::FencedBlockAfter;
using trafo::testing::ReadmeText;

// The README's examples of several windings, a centre tap and a bridge: their lines on standard
// error, and the table of each secondary's figures from the CSV files they write.
TEST_F(BatchProgram, ReadmeExamplesOfSeveralWindingsAreWhatTheProgramWrites) {
  const std::string readme = ReadmeText();
  for (const char* name : {"several-windings", "centre-tap", "bridge"}) {
    const std::string block =
        FencedBlockAfter(readme, std::string("<!-- batch-example: ") + name + " -->");
    ASSERT_FALSE(block.empty()) << "README.md has no marked example " << name;
    const auto [args, notes] = CommandAndOutput(block);
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, notes) << name;
  }
  const std::size_t at = readme.find("<!-- batch-example: several-windings-table -->");
  ASSERT_NE(at, std::string::npos);
  std::istringstream table(readme.substr(at));
  std::string line;
  std::getline(table, line);
  int checked = 0;
  while (std::getline(table, line) && line.starts_with("|")) {
    char file[32], wire[16], load[16];
    int winding = 0;
    if (std::sscanf(line.c_str(), "| %31s | %d | %*s | %15s |", file, &winding, wire) != 3) {
      continue;  // the header and its rule
    }
    const auto rows = ParseCsv(ReadFile(dir.Path(file)));
    ASSERT_EQ(rows.size(), 2u) << file;
    const auto field = [&](const std::string& two, const std::string& three) {
      const std::string& name = winding == 2 ? two : three;
      const auto& header = rows[0];
      const std::size_t k = static_cast<std::size_t>(
          std::find(header.begin(), header.end(), name) - header.begin());
      return k < header.size() ? rows[1][k] : std::string("?");
    };
    const auto number = [&](const std::string& two, const std::string& three) {
      return std::strtod(field(two, three).c_str(), nullptr);
    };
    std::snprintf(load, sizeof load, "%s", field("load", "load3").c_str());
    char shown[200];
    std::snprintf(shown, sizeof shown, "| %s | %d | %s | %s | %.2f | %.2f | %.3g | %s |", file,
                  winding, field("N2", "N3").c_str(), field("wire2", "wire3").c_str(),
                  number("U2_load", "U3_load"), 100 * number("regulation", "regulation3"),
                  number("I2", "I3"), load);
    EXPECT_EQ(line, shown);
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

}  // namespace
}  // namespace trafo::batch::testing
