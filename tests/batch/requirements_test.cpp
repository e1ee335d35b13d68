// trafo-batch's requirements and trade-off fronts as a user runs them: the designs of the
// constrained thorough search, the flag where none meets them, the front's points and its
// usage errors; and the quantities of a wound design that requirements may name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "io/data_file.h"
#include "model/evaluate_model.h"
#include "model/figures.h"
#include "model/windings.h"
#include "optim/thorough_search.h"
#include "run/requirements.h"
#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

double NumberIn(const std::vector<std::string>& row, const std::string& name) {
  const std::string& text = row[FieldIndex(name)];
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << name << " = '" << text << "'";
  return v;
}

struct UsageCase {
  std::vector<std::string> args;
  std::string words;  // what the one line must say
};

TEST_F(BatchProgram, RequireAndParetoMisuseIsAUsageErrorOfOneLine) {
  const UsageCase cases[] = {
      {{"--require", "kpd>=0.9"}, "--require needs --search thorough"},
      {{"--search", "legacy", "--require", "kpd>=0.9"}, "legacy search takes no requirements"},
      {{"--search", "thorough", "--require", "eta>=0.9"}, "unknown quantity 'eta'"},
      {{"--search", "thorough", "--require", "kpd=0.9"}, "expected NAME<=VALUE or NAME>=VALUE"},
      {{"--search", "thorough", "--require", "kpd<0.9"}, "expected NAME<=VALUE or NAME>=VALUE"},
      {{"--search", "thorough", "--require", "kpd"}, "(quote it: the shell takes < and >"},
      {{"--search", "thorough", "--require", "kpd>=high"}, "'high' is not a number"},
      {{"--search", "thorough", "--require", "N1>=100"}, "'N1' is a figure of the windings"},
      // A bound no design can reach, by the figure's nature.
      {{"--search", "thorough", "--require", "kpd>=90"},
       "no design meets 'kpd>=90': kpd lies between 0 and 1, a fraction: 0.9 for 90 %"},
      {{"--search", "thorough", "--require", "kpd>=1.5"}, "kpd lies between 0 and 1"},
      {{"--search", "thorough", "--require", "kpd<=0"}, "kpd lies between 0 and 1"},
      {{"--search", "thorough", "--voltages", "230:12", "--require", "fill_built<=-1"},
       "no design meets 'fill_built<=-1': fill_built lies above 0"},
      {{"--search", "thorough", "--voltages", "230:12", "--require", "kpd_built>=1"},
       "kpd_built lies between 0 and 1, a fraction: 0.9 for 90 %"},
      // regulation is the as-built one: without voltages the copper loss share is pk_share.
      {{"--search", "thorough", "--require", "regulation<=0.02"},
       "'regulation' is a figure of the windings and needs --voltages (pk_share is the model's "
       "copper loss over the power, pk/Pg)"},
      {{"--pareto", "regulation"}, "--pareto: 'regulation' is a figure of the windings"},
      // An unknown name is told every name a requirement takes, the windings' too.
      {{"--search", "thorough", "--require", "eta>=0.9"},
       "(one of: b j x y z t obj am bm cok kpd s pc pk lw gk gc pk_share; with --voltages also e "
       "N1 N2"},
      {{"--search", "thorough", "--require", "eta>=0.9"},
       " hole_left surface_built U2_load "
       "wire1_d wire1_n wire2_d wire2_n U2_open U2_open_rise I_fe I_mu I0 S0 I0_share b_high "
       "I0_high I_inrush I_inrush_share regulation_worst VA form_factor I_peak ripple "
       "conduction_angle U2_rms)"},
      {{"--pareto", "kpd", "--sweep", "F=50,400"}, "--pareto cannot be combined with --sweep"},
      {{"--pareto", "kpd:1"}, "'1' is not a count of points from 2"},
      {{"--pareto", "kpd:"}, "'' is not a count of points from 2"},
      {{"--pareto", "kpd:1001"}, "'1001' is not a count of points from 2 to 1000"},
      {{"--pareto", "eta"}, "--pareto: unknown quantity 'eta'"},
      {{"--pareto", "obj"}, "obj is the criterion itself"},
      {{"--pareto", "kpd", "--search", "legacy"}, "--pareto designs by the thorough search"},
      {{"--plot", "c.svg"}, "--plot needs exactly one --sweep or --pareto"},
  };
  for (const UsageCase& c : cases) {
    std::vector<std::string> args = {"-t", "shell", "-c", "mass"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("data.txt");
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64) << c.words;
    EXPECT_EQ(run.out, "") << c.words;
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.starts_with("trafo-batch: ")) << run.err;
    EXPECT_EQ(SplitLines(run.err, "\n").size(), 1u) << run.err;
  }
  EXPECT_TRUE(Files().empty());
}

// Rows of `-t shell,toroid -c mass --search thorough` under `require`, against the design function.
// The help names every figure a requirement takes, as the table of figures lists them.
TEST(RequireHelp, NamesEveryFigureARequirementTakes) {
  std::istringstream words(HelpText());
  std::set<std::string> said;
  for (std::string word; words >> word;) said.insert(word);
  for (const Figure& figure : Figures()) {
    if (figure.improves == Improves::kNotBounded) continue;
    EXPECT_TRUE(said.contains(std::string(figure.name))) << figure.name;
  }
}

TEST_F(BatchProgram, RequiredDesignsAreTheConstrainedThoroughDesigns) {
  const std::vector<std::vector<std::string>> sets = {
      {"kpd>=0.9"}, {"kpd>=0.93", "pk_share<=0.015"}, {"am<=0.012", "t<=45"}};
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  for (const auto& require : sets) {
    std::vector<std::string> args = {"-t", "shell,toroid", "-c", "mass", "--search", "thorough"};
    std::vector<Constraint> constraints;
    std::string given;
    for (const std::string& text : require) {
      args.insert(args.end(), {"--require", text});
      constraints.push_back(ReadRequirement(text, DesignQuantityTable(), {}));
      given += (given.empty() ? "" : " ") + text;
    }
    args.push_back("data.txt");
    const auto rows = CsvRows(args);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      problem.type = r == 0 ? TransformerType::kShell : TransformerType::kToroidal;
      problem.criterion = Criterion::kMass;
      const ConstrainedDesign d = DesignThorough(problem, constraints);
      EXPECT_TRUE(d.constraintsMet) << given;
      EXPECT_EQ(NumberIn(rows[r], "obj"), d.design.q.obj.value) << given;
      EXPECT_EQ(NumberIn(rows[r], "j"), d.design.point.j().value) << given;
      EXPECT_EQ(rows[r][FieldIndex("constraints")], given);
      EXPECT_EQ(rows[r][FieldIndex("constraints_met")], "true");
      EXPECT_EQ(rows[r][FieldIndex("front")], "");
      EXPECT_LE(NumberIn(rows[r], "t"), 50.0);
    }
  }
  // Without --require the fields are empty.
  const auto plain = CsvRows({"-t", "shell", "-c", "mass", "--search", "thorough", "data.txt"});
  EXPECT_EQ(plain[0][FieldIndex("constraints")], "");
  EXPECT_EQ(plain[0][FieldIndex("constraints_met")], "");
}

TEST_F(BatchProgram, RequirementsNoDesignMeetsAreFlaggedAndTheClosestGiven) {
  const ProgramRun run =
      Batch({"-t", "shell,toroid", "-c", "mass", "--search", "thorough", "--require", "kpd>=0.99",
             "--require", "am<=0.01", "-f", "csv", "data.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][FieldIndex("constraints_met")], "false");
    EXPECT_EQ(rows[r][FieldIndex("stop")], "");
    EXPECT_LE(NumberIn(rows[r], "t"), 50.0);  // the overheat still holds
  }
  const std::vector<std::string> lines = SplitLines(run.err, "\n");
  ASSERT_EQ(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[2], "trafo-batch: 2 of 2 designs lie on a bound of the box");
  EXPECT_EQ(lines[0].rfind("trafo-batch: data.txt: shell, mass: no design found meets kpd>=0.99 "
                           "am<=0.01; the one given misses them least (sum of relative violations ",
                           0),
            0u)
      << lines[0];
  EXPECT_NE(lines[1].find("data.txt: toroid, mass: no design found meets"), std::string::npos);
}

// The points of one front, in the order written.
std::map<std::string, std::vector<std::vector<std::string>>> Fronts(
    const std::vector<std::vector<std::string>>& rows) {
  std::map<std::string, std::vector<std::vector<std::string>>> fronts;
  for (const auto& row : rows) fronts[row[FieldIndex("front")]].push_back(row);
  return fronts;
}

TEST_F(BatchProgram, ParetoWritesEachFrontsUndominatedPoints) {
  const ProgramRun run = Batch({"-t", "shell,toroid", "-c", "mass,volume", "--pareto", "kpd:12",
                                "--require", "t<=45", "-f", "csv", "-j", "3", "data.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto rows = ParseCsv(run.out);
  rows.erase(rows.begin());
  const auto fronts = Fronts(rows);
  const std::vector<std::string> names = {"data.txt shell mass kpd", "data.txt shell volume kpd",
                                          "data.txt toroid mass kpd", "data.txt toroid volume kpd"};
  ASSERT_EQ(fronts.size(), names.size());
  const std::vector<std::string> notes = SplitLines(run.err, "\n");
  // A line a front, then the run's summary of the points that lie on a bound of the box.
  ASSERT_EQ(notes.size(), names.size() + 1) << run.err;
  EXPECT_TRUE(notes.back().ends_with(" of 48 designs lie on a bound of the box")) << notes.back();
  for (std::size_t f = 0; f < names.size(); ++f) {
    ASSERT_TRUE(fronts.contains(names[f])) << names[f];
    const auto& points = fronts.at(names[f]);
    EXPECT_TRUE(notes[f].starts_with("trafo-batch: " + names[f] + ": " +
                                     std::to_string(points.size()) + " of 12 points on the front"))
        << notes[f];
    EXPECT_GE(points.size(), 2u);
    for (std::size_t p = 0; p < points.size(); ++p) {
      const auto& row = points[p];
      EXPECT_EQ(row[FieldIndex("search")], "thorough");
      EXPECT_LE(NumberIn(row, "t"), 45.0);
      EXPECT_TRUE(row[FieldIndex("constraints")].starts_with("t<=45 kpd>="));
      for (const auto& other : points) {
        const bool noWorse = NumberIn(other, "obj") <= NumberIn(row, "obj") &&
                             NumberIn(other, "kpd") >= NumberIn(row, "kpd");
        const bool better = NumberIn(other, "obj") < NumberIn(row, "obj") ||
                            NumberIn(other, "kpd") > NumberIn(row, "kpd");
        EXPECT_FALSE(noWorse && better) << names[f] << " point " << p << " is dominated";
      }
      // From the lightest design to the most efficient one.
      if (p > 0) {
        EXPECT_GT(NumberIn(row, "kpd"), NumberIn(points[p - 1], "kpd"));
      }
    }
  }
  // The first point of a front is the design under the requirements alone.
  const auto alone = CsvRows(
      {"-t", "shell", "-c", "mass", "--search", "thorough", "--require", "t<=45", "data.txt"});
  EXPECT_EQ(fronts.at(names[0])[0][FieldIndex("obj")], alone[0][FieldIndex("obj")]);
}

TEST_F(BatchProgram, ParetoOfADesignThatStopsIsItsStopRow) {
  const ProgramRun run = Batch(
      {"-t", "shell", "-c", "mass", "--pareto", "pk:4", "--set", "Fv=50", "-f", "csv", "data.txt"});
  EXPECT_EQ(run.status, 200) << run.err;
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][FieldIndex("stop")], "200");
  EXPECT_EQ(rows[1][FieldIndex("front")], "data.txt shell mass pk");
  EXPECT_NE(run.err.find("data.txt shell mass pk: no front"), std::string::npos) << run.err;
}

TEST_F(BatchProgram, ParetoReportsNameEachPointsBound) {
  const ProgramRun run = Batch({"-t", "toroid", "-c", "mass", "--pareto", "pk:3", "data.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t titles = 0;
  for (const std::string& line : SplitLines(run.out, "\n")) {
    titles += line.starts_with("data.txt: toroid, mass, pk<=");
  }
  EXPECT_GE(titles, 2u);
}

// The quantities of a wound design: the windings' figures at the design's point, regulation the
// as-built one; a requirement on them holds at the design of the search.
TEST_F(BatchProgram, WoundQuantitiesAreTheWindingsFiguresOfTheDesign) {
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  problem.type = TransformerType::kShell;
  problem.criterion = Criterion::kMass;
  const std::vector<Quantity> table = WoundQuantityTable(PlainWindings(230, 12), {});
  const auto named = [&](const std::string& name) -> const Quantity& {
    for (const Quantity& q : table) {
      if (q.name == name) return q;
    }
    throw std::logic_error("no quantity " + name);
  };
  const Design d = DesignThorough(problem);
  const Windings w = DesignWindings(problem, d.point, d.q, 230, 12);
  const auto value = [&](const std::string& name) {
    return named(name).value(problem, d.point, d.q);
  };
  EXPECT_EQ(value("regulation"), w.second().regulation.value);
  EXPECT_EQ(value("N1"), w.N1.value);
  EXPECT_EQ(value("wire2"), w.second().wire.d.value);
  EXPECT_EQ(value("kpd_built"), w.kpd_built.value);
  EXPECT_EQ(value("kpd"), d.q.kpd.value);
  EXPECT_TRUE(named("kpd_built").higherIsBetter);

  EXPECT_THROW(ReadRequirement("N1>=100", DesignQuantityTable(), {}), UsageError);
  const Constraint built = ReadRequirement("t_built<=45", table, {});
  const ConstrainedDesign cooler = DesignThorough(problem, std::vector<Constraint>{built});
  EXPECT_TRUE(cooler.constraintsMet);
  const Windings cw = DesignWindings(problem, cooler.design.point, cooler.design.q, 230, 12);
  EXPECT_LE(cw.t_built.value, 45.0);
  EXPECT_GT(cw.t_built.value, 44.0);  // the requirement binds: the wound design runs hotter
}

// With voltages a requirement may name a figure of the windings, taken at each design's own
// voltages: a swept secondary changes the regulation that the search must hold.
TEST_F(BatchProgram, RequirementsOnTheWindingsHoldAtEachDesignsVoltages) {
  const ProgramRun run =
      Batch({"-t", "shell", "-c", "mass", "--search", "thorough", "--set", "U1=230", "--sweep",
             "U2=6,24", "--require", "regulation<=0.01", "-f", "csv", "data.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ParseCsv(run.out);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][FieldIndex("constraints_met")], "true");
    // The as-built regulation, binding: at most 1 %, and close to it.
    EXPECT_LE(NumberIn(rows[r], "regulation"), 0.01 + 1e-12);
    EXPECT_GT(NumberIn(rows[r], "regulation"), 0.0099);
  }
}

}  // namespace
}  // namespace trafo::batch::testing
