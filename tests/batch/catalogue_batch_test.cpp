// trafo-batch on catalogue cores and named materials: the core chosen is the smallest that holds,
// the next smaller one designed alone fails a check that the run names, materials replace the
// data file's figures, and the command lines that cannot be carried out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"
#include "tests/testing/readme.h"

namespace trafo::batch::testing {
namespace {

class BatchCatalogue : public BatchProgram {};

// The README's data at 12 V·A, 50 Hz on M400-50A, 230 V to 12 V, on the one core EI54x27: the CSV
// row of its design under `requirement` (none where empty).
class BatchOneCore : public BatchProgram {
 protected:
  std::vector<std::string> row(const std::string& requirement) {
    WriteFile(dir.Path("one.csv"),
              "name,kind,tongue,stack,window_width,window_height\nEI54x27,shell,18,27,9,27\n");
    std::vector<std::string> args = {"-t",       "shell",      "-c",      "mass",    "--material",
                                     "M400-50A", "--voltages", "230:12",  "--set",   "Pg=12",
                                     "--set",    "F=50",       "--cores", "one.csv", "data.txt"};
    if (!requirement.empty()) args.insert(args.end() - 1, {"--require", requirement});
    const auto rows = CsvRows(args);
    return rows.size() == 1 ? rows[0] : std::vector<std::string>(kFields.size());
  }
};

// A core of a shipped catalogue, by its row.
struct CatalogueRow {
  std::string line;  // as the file holds it
  std::vector<std::string> cells;
  double size = 0;  // a measure that orders the cores as their volumes do
};

// The rows of data/NAME.csv; `size` by hand, proportional to the model's core volume: an EI
// core's is its mean path (2.2·z + 2·x + pi/2)·a, x and z the window's width and height over
// the tongue a, times its section a·stack; a ring's its mean circle pi·(OD + ID)/2 times its
// section (OD − ID)/2·H.
std::vector<CatalogueRow> ShippedRows(const std::string& name) {
  std::ifstream in(std::string(TRAFO_SOURCE_DIR) + "/data/" + name + ".csv");
  std::vector<CatalogueRow> rows;
  std::string line;
  bool header = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      header = true;
      continue;
    }
    CatalogueRow row{line, {}, 0};
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) row.cells.push_back(cell);
    const auto at = [&](int k) { return std::strtod(row.cells[k].c_str(), nullptr); };
    row.size = row.cells[1] == "shell"
                   ? (2.2 * at(5) + 2 * at(4) + 1.570795 * at(2)) * at(2) * at(3)
                   : (at(2) + at(3)) / 2 * (at(2) - at(3)) / 2 * at(4);
    rows.push_back(std::move(row));
  }
  return rows;
}

struct CatalogueCase {
  std::string type, catalogue, header;
};

// The command: 50 V·A at 50 Hz, 230 V to 12 V, on M400-50A.
std::vector<std::string> Command(const CatalogueCase& c, const std::string& cores) {
  return {"-t",         c.type,   "-c",    "mass",  "--material", "M400-50A",
          "--voltages", "230:12", "--set", "Pg=50", "--set",      "F=50",
          "--cores",    cores,    "-f",    "csv",   "data.txt"};
}

// The run names a core that holds, wound within t_max and fitting its window; the smaller cores
// of the catalogue, each in a file of its own, hold at more mass or fail a check that the run
// names (with the 50 V·A: one core holds heavier, the next fails by its windings' fit).
TEST_F(BatchCatalogue, ChosenCoreIsTheLightestThatHoldsAndTheNextSmallerFailsACheck) {
  const CatalogueCase cases[] = {
      {"shell", "ei", "name,kind,tongue,stack,window_width,window_height"},
      {"toroid", "toroid", "name,kind,outer,inner,height"},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.catalogue);
    const ProgramRun run = Batch(Command(c, c.catalogue));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = ParseCsv(run.out);
    ASSERT_EQ(table.size(), 2u);
    const std::vector<std::string>& row = table[1];
    const std::string chosen = row[FieldIndex("core")];
    EXPECT_EQ(row[FieldIndex("core_holds")], "true");
    EXPECT_EQ(row[FieldIndex("fits")], "true");
    EXPECT_EQ(row[FieldIndex("t_built_met")], "true");
    EXPECT_LE(std::strtod(row[FieldIndex("t_built")].c_str(), nullptr), 50.0);
    EXPECT_EQ(row[FieldIndex("P1")], "4");  // the material's loss at 1.5 T, 50 Hz
    EXPECT_NE(row[FieldIndex("N1")], "");
    EXPECT_NE(row[FieldIndex("wire1")], "");

    std::vector<CatalogueRow> rows = ShippedRows(c.catalogue);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CatalogueRow& a, const CatalogueRow& b) { return a.size < b.size; });
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const CatalogueRow& r) { return r.cells[0] == chosen; });
    ASSERT_NE(it, rows.end());
    ASSERT_NE(it, rows.begin()) << "the smallest core holds: no smaller one to try";
    // Alone, each smaller core, from the next smaller down, holds at more mass as built (a
    // smaller core with more copper) until one fails a check, which the run names for it.
    const double chosenMass = std::strtod(row[FieldIndex("mass_built")].c_str(), nullptr);
    bool failed = false;
    for (auto smaller = it; !failed && smaller-- != rows.begin();) {
      SCOPED_TRACE(smaller->cells[0]);
      WriteFile(dir.Path("one.csv"), c.header + "\n" + smaller->line + "\n");
      const ProgramRun alone = Batch(Command(c, "one.csv"));
      ASSERT_EQ(alone.status, 0) << alone.err;
      const auto aloneRows = ParseCsv(alone.out);
      ASSERT_EQ(aloneRows.size(), 2u);
      const std::vector<std::string>& other = aloneRows[1];
      EXPECT_EQ(other[FieldIndex("core")], smaller->cells[0]);
      if (other[FieldIndex("core_holds")] == "true") {
        EXPECT_GT(std::strtod(other[FieldIndex("mass_built")].c_str(), nullptr), chosenMass);
        continue;
      }
      failed = true;
      const std::string why = other[FieldIndex("core_fails")];
      const bool named = why.starts_with("does not fit") || why.starts_with("overheats") ||
                         why.starts_with("requirement");
      EXPECT_TRUE(named) << why;
      EXPECT_NE(alone.err.find("no core of the catalogues holds; the largest, " +
                               smaller->cells[0] + ", " + why),
                std::string::npos)
          << alone.err;
      EXPECT_NE(
          run.err.find(smaller->cells[0] + " (smaller than " + chosen + ") does not hold: " + why),
          std::string::npos)
          << run.err;
    }
    EXPECT_TRUE(failed) << "every smaller core holds";
  }
}

// A requirement on catalogue cores: the problem, what it requires, and how heavy the choice may
// be at most (a mass, or that of a core that meets every limit, designed alone).
struct RequiredCase {
  const char* name;
  std::vector<std::string> problem;  // the options besides the requirement, cores and output
  std::string file;                  // the data file, in the test's folder or the sources
  std::string catalogue, header;
  std::string requirement;
  double limit = 0;     // the requirement's bound on the regulation
  double mostMass = 0;  // kg; 0: the mass of `meets` alone
  std::string meets;    // a core that meets every limit at a lower current density
};

void PrintTo(const RequiredCase& c, std::ostream* out) {
  *out << c.name;
}

class BatchRequiredCore : public BatchProgram, public ::testing::WithParamInterface<RequiredCase> {
 protected:
  // The single row of a run on `cores`, with the requirement or without it; a core too small for
  // any windings (a ring whose hole cannot take the copper) stops the run with 207.
  std::vector<std::string> Row(const std::string& cores, bool required) {
    const RequiredCase& c = GetParam();
    std::vector<std::string> args = c.problem;
    if (required) args.insert(args.end(), {"--require", c.requirement});
    args.insert(args.end(), {"--cores", cores, "-f", "csv", c.file});
    const ProgramRun run = Batch(args);
    const auto rows = ParseCsv(run.out);
    if (rows.size() != 2 || (run.status != 0 && run.status != 207)) {
      ADD_FAILURE() << run.status << ", " << rows.size() << " rows: " << run.err;
      return std::vector<std::string>(kFields.size());
    }
    EXPECT_EQ(run.status == 207, rows[1][FieldIndex("stop")] == "207") << run.err;
    err = run.err;
    return rows[1];
  }
  std::string err;  // of the last run
  double Number(const std::vector<std::string>& row, const std::string& field) {
    return std::strtod(row[FieldIndex(field)].c_str(), nullptr);
  }
};

// Where the lightest cores meet the requirement only with thicker wire than the overheat allows,
// the choice takes it: the chosen core meets every limit and outweighs no core that holds alone
// (each core designed alone, smallest first, until one's iron alone outweighs the choice).
TEST_P(BatchRequiredCore, ChoiceIsTheLightestCoreThatMeetsTheRequirement) {
  const RequiredCase& c = GetParam();
  const std::vector<std::string> free = Row(c.catalogue, false);
  ASSERT_EQ(free[FieldIndex("core_holds")], "true");
  EXPECT_GT(Number(free, "regulation"), c.limit) << "the requirement binds the choice";

  const std::vector<std::string> row = Row(c.catalogue, true);
  ASSERT_EQ(row[FieldIndex("core_holds")], "true") << row[FieldIndex("core_fails")];
  const std::string chosen = row[FieldIndex("core")];
  const double mass = Number(row, "mass_built");
  EXPECT_EQ(row[FieldIndex("constraints_met")], "true");
  EXPECT_LE(Number(row, "regulation"), c.limit);
  EXPECT_LE(Number(row, "t_built"), Number(row, "t_max"));
  EXPECT_EQ(row[FieldIndex("fits")], "true");
  // Beside the free design under the same requirement.
  EXPECT_NE(err.find(chosen + " has "), std::string::npos) << err;
  EXPECT_NE(err.find(" as built, both meeting the requirements)"), std::string::npos) << err;
  double most = c.mostMass;
  std::vector<CatalogueRow> rows = ShippedRows(c.catalogue);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CatalogueRow& a, const CatalogueRow& b) { return a.size < b.size; });
  const auto alone = [&](const CatalogueRow& core) {
    WriteFile(dir.Path("one.csv"), c.header + "\n" + core.line + "\n");
    return Row("one.csv", true);
  };
  if (!c.meets.empty()) {
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const CatalogueRow& r) { return r.cells[0] == c.meets; });
    ASSERT_NE(it, rows.end());
    const std::vector<std::string> meets = alone(*it);
    ASSERT_EQ(meets[FieldIndex("core_holds")], "true") << meets[FieldIndex("core_fails")];
    EXPECT_LT(Number(meets, "j"), Number(free, "j"));
    most = Number(meets, "mass_built");
  }
  EXPECT_LE(mass, most) << chosen;

  int designed = 0;
  for (const CatalogueRow& core : rows) {
    SCOPED_TRACE(core.cells[0]);
    const std::vector<std::string> one = alone(core);
    if (Number(one, "gc") > mass) break;  // this core's iron alone, and every larger one's
    ++designed;
    if (one[FieldIndex("core")] == chosen) {
      EXPECT_EQ(Number(one, "mass_built"), mass);
    } else if (one[FieldIndex("core_holds")] == "true") {
      EXPECT_GT(Number(one, "mass_built"), mass);
      EXPECT_LE(Number(one, "regulation"), c.limit);
    } else {
      EXPECT_TRUE(one[FieldIndex("stop")] == "207" || one[FieldIndex("core_fails")] != "");
    }
  }
  EXPECT_GT(designed, 1);
}

// 230 V mains at 50 Hz. EI: the README's data file at 12 V·A on M400-50A, 12 V, the model's
// overheat law, the secondary's voltage falling at most 20 % at full load. Toroid: the sample of a
// grain-oriented ring at 300 V·A on M130-30S, 24 V, the overheat over the outer surface as built
// (a ring cools well, so the current density rises until the regulation, not the heat, limits),
// at most 6 % of fall.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRequiredCore,
    ::testing::Values(RequiredCase{"ei_12VA",
                                   {"-t", "shell", "-c", "mass", "--material", "M400-50A",
                                    "--voltages", "230:12", "--set", "Pg=12", "--set", "F=50"},
                                   "data.txt",
                                   "ei",
                                   "name,kind,tongue,stack,window_width,window_height",
                                   "regulation<=0.2",
                                   0.2,
                                   0.340,
                                   ""},
                      RequiredCase{
                          "toroid_300VA",
                          {"-t", "toroid", "-c", "mass", "--material", "M130-30S", "--thermal",
                           "surface", "--voltages", "230:24", "--set", "Pg=300", "--set", "F=50"},
                          std::string(TRAFO_SOURCE_DIR) + "/samples/toroid-go-50hz.txt",
                          "toroid",
                          "name,kind,outer,inner,height",
                          "regulation<=0.06",
                          0.06,
                          0,
                          "T90x45x45"}),
    [](const ::testing::TestParamInfo<RequiredCase>& info) { return info.param.name; });

// A core that meets a requirement at no wires that fit is reported at the wires that come nearest:
// thicker than the overheat alone asks, the figure it reaches there in the row and in the reason.
TEST_F(BatchOneCore, CoreThatMissesARequirementShowsTheFigureAtItsNearestWires) {
  const auto number = [](const std::vector<std::string>& r, const char* field) {
    return std::strtod(r[FieldIndex(field)].c_str(), nullptr);
  };
  const std::vector<std::string> free = row("");
  const std::vector<std::string> missed = row("regulation<=0.05");
  ASSERT_EQ(free[FieldIndex("core_holds")], "true");
  ASSERT_EQ(missed[FieldIndex("core_holds")], "false");
  const double regulation = number(missed, "regulation");
  EXPECT_GT(regulation, 0.05);
  EXPECT_LT(regulation, number(free, "regulation"));
  EXPECT_LT(number(missed, "J1"), number(free, "J1"));
  EXPECT_EQ(missed[FieldIndex("fits")], "true");
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.4f", regulation);
  EXPECT_EQ(missed[FieldIndex("core_fails")], std::string("requirement not met: regulation<=0.05 "
                                                          "(regulation ") +
                                                  figure + ") at the wires that come nearest");
}

// A bound that thick wire breaks (the copper's mass) is met where the overheat allows the thinnest
// wires: the core keeps the wires it has without the bound, and a bound below them fails.
TEST_F(BatchOneCore, ABoundThatThickWireBreaksKeepsTheThinnestWiresWithinTMax) {
  const std::vector<std::string> free = row("");
  ASSERT_EQ(free[FieldIndex("core_holds")], "true");
  const double copper = std::strtod(free[FieldIndex("gk_built")].c_str(), nullptr);
  char above[32], below[32];
  std::snprintf(above, sizeof above, "gk_built<=%.6f", copper * 1.001);
  std::snprintf(below, sizeof below, "gk_built<=%.6f", copper * 0.9);
  const std::vector<std::string> met = row(above);
  EXPECT_EQ(met[FieldIndex("core_holds")], "true") << met[FieldIndex("core_fails")];
  EXPECT_EQ(met[FieldIndex("wire1")], free[FieldIndex("wire1")]);
  EXPECT_EQ(met[FieldIndex("wire2")], free[FieldIndex("wire2")]);
  const std::vector<std::string> missed = row(below);
  EXPECT_EQ(missed[FieldIndex("core_holds")], "false");
  EXPECT_TRUE(missed[FieldIndex("core_fails")].starts_with("requirement not met: gk_built<="))
      << missed[FieldIndex("core_fails")];
}

// The report says which core, with its sizes and the mass as built; --candidates adds the next
// cores that hold, each a row, heavier than the first.
TEST_F(BatchCatalogue, ReportNamesTheCoreAndCandidatesFollowHeavier) {
  std::vector<std::string> args = Command({"shell", "ei", ""}, "ei");
  args.erase(args.end() - 3, args.end() - 1);  // the report
  const ProgramRun report = Batch(args);
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Магнитопровод из каталога"), std::string::npos);
  EXPECT_NE(report.out.find("Магнитопровод EI"), std::string::npos);
  EXPECT_NE(report.out.find("Габарит: длина="), std::string::npos);
  EXPECT_NE(report.err.find("times the mass of the free design of the built search"),
            std::string::npos);

  std::vector<std::string> more = Command({"shell", "ei", ""}, "ei");
  more.insert(more.end() - 1, {"--candidates", "3"});
  const auto table = CsvRows(more);
  ASSERT_EQ(table.size(), 4u);
  double last = 0;
  for (const auto& row : table) {
    EXPECT_EQ(row[FieldIndex("core_holds")], "true");
    const double mass = std::strtod(row[FieldIndex("mass_built")].c_str(), nullptr);
    EXPECT_GE(mass, last);
    last = mass;
  }
}

// A material sets its figures and caps b_hi at its highest induction; --set wins over it; a
// user's table comes before the shipped one.
TEST_F(BatchCatalogue, MaterialSetsItsFiguresAndSetWins) {
  const auto rows =
      CsvRows({"-t", "shell", "-c", "mass", "--material", "NO20", "--set", "P1=14", "data.txt"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][FieldIndex("B1")], "1");
  EXPECT_EQ(rows[0][FieldIndex("F1")], "400");
  EXPECT_EQ(rows[0][FieldIndex("Kc")], "0.92");
  EXPECT_EQ(rows[0][FieldIndex("b_hi")], "1.4");  // the data file's 1.5, capped
  EXPECT_EQ(rows[0][FieldIndex("P1")], "14");
  // The report says which material the design is made of and what its P1 is.
  const ProgramRun report =
      Batch({"-t", "shell", "-c", "mass", "--material", "M400-50A", "data.txt"});
  EXPECT_NE(report.out.find("Материал M400-50A: P1 - наибольшие потери марки, коэффициент потерь "
                            "сборки 1.00\n"),
            std::string::npos)
      << report.out;

  WriteFile(dir.Path("mine.csv"),
            "# my steel\nname,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max,building_factor\n"
            "M400-50A,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6,\n"
            "stacked,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6,1.25\n");
  const auto mine = CsvRows({"-t", "shell", "-c", "mass", "--materials", "mine.csv", "--material",
                             "M400-50A", "data.txt"});
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0][FieldIndex("P1")], "3.1");
  // A building factor makes the sheet's 3.1 W/kg the core's 3.875.
  const auto stacked = CsvRows({"-t", "shell", "-c", "mass", "--materials", "mine.csv",
                                "--material", "stacked", "data.txt"});
  ASSERT_EQ(stacked.size(), 1u);
  EXPECT_EQ(stacked[0][FieldIndex("P1")], "3.875");
  EXPECT_EQ(mine[0][FieldIndex("b_hi")], "1.5");  // b_max 1.6 leaves the data file's 1.5
}

TEST_F(BatchCatalogue, UsageErrorsNameWhatIsWrong) {
  WriteFile(dir.Path("bad.csv"), "name,kind,outer,inner,height\nT1,toroid,40,50,10\n");
  WriteFile(dir.Path("kinds.csv"), "# two lines\nname,kind,tongue\nE1,square,10\n");
  struct Row {
    std::vector<std::string> args;
    std::string message;
    const char* why;
  } const rows[] = {
      {{"--cores", "ei"}, "--cores needs --voltages", "a core is chosen by its windings"},
      {{"--cores", "nosuch", "--voltages", "230:12"},
       "'nosuch' is neither a core catalogue",
       "a name that is no catalogue and no file"},
      {{"--cores", "bad.csv", "--voltages", "230:12"},
       "bad.csv:2: the inner diameter is not below the outer one",
       "a faulty row, by its line"},
      {{"--cores", "kinds.csv", "--voltages", "230:12"},
       "kinds.csv:3: kind 'square' is neither shell nor toroid",
       "comments count as lines"},
      {{"--cores", "missing.csv", "--voltages", "230:12"},
       "missing.csv: No such file",
       "a file that is not there"},
      {{"--material", "M999-50A"},
       "--material: unknown material 'M999-50A' (known: M270-35A",
       "the known names listed"},
      {{"--candidates", "2"}, "--candidates needs --cores", "nothing to be candidates of"},
      {{"--cores", "toroid", "--voltages", "230:12"},
       "--cores: no shell core",
       "-t shell on toroids only"},
      {{"--cores", "ei", "--voltages", "230:12", "--search", "thorough"},
       "--cores designs each core as built; it takes no --search",
       "a second method"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"-t", "shell", "-c", "mass"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("data.txt");
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64) << row.why;
    EXPECT_NE(run.err.find("trafo-batch: " + row.message), std::string::npos)
        << row.why << ": " << run.err;
    EXPECT_EQ(run.out, "") << row.why;
  }
}

// The bench's figures: a material without a magnetising curve still designs, without the figures
// that need it; one with a faulty curve is refused by its line; a figure of the curve can be
// required only with one, and the catalogue's choice then meets it. The 50 V·A case of the
// README on EI cores of M400-50A draws 31 % of its rated current at no load at 1.5 T; asked for
// 20 % at most, the same EI66x33 works at 1.399 T and draws 17.2 %.
TEST_F(BatchCatalogue, BenchFiguresNeedACurveAndCanBeRequired) {
  WriteFile(dir.Path("plain.csv"),
            "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n"
            "steel,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6\n");
  const auto plain = CsvRows({"-t", "shell", "-c", "mass", "--materials", "plain.csv", "--material",
                              "steel", "--voltages", "230:12", "data.txt"});
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0][FieldIndex("I_mu")], "");
  EXPECT_EQ(plain[0][FieldIndex("I_inrush")], "");
  EXPECT_NE(plain[0][FieldIndex("I_fe")], "");

  WriteFile(dir.Path("bent.csv"),
            "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max,curve\n"
            "up,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6,1:100 1.5:1000\n"
            "down,3.1,1.5,50,2,50,400,1.3,1.6,7.7,0.96,1.6,1:100 1.5:90\n");
  const ProgramRun bent = Batch(
      {"-t", "shell", "-c", "mass", "--materials", "bent.csv", "--material", "up", "data.txt"});
  EXPECT_EQ(bent.status, 64);
  EXPECT_NE(bent.err.find("bent.csv:3: the points of a magnetising curve rise"), std::string::npos)
      << bent.err;

  const std::vector<std::string> cores = {
      "-t",    "shell", "-c",    "mass", "--material", "M400-50A", "--voltages", "230:12",
      "--set", "Pg=50", "--set", "F=50", "--cores",    "ei",       "data.txt"};
  const auto free = CsvRows(cores);
  std::vector<std::string> capped = cores;
  capped.insert(capped.end() - 1, {"--require", "I0_share<=0.2"});
  const auto held = CsvRows(capped);
  ASSERT_EQ(free.size(), 1u);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NEAR(std::stod(free[0][FieldIndex("I0_share")]), 0.309, 0.001);
  EXPECT_LE(std::stod(held[0][FieldIndex("I0_share")]), 0.2);
  EXPECT_LT(std::stod(held[0][FieldIndex("b")]), 1.4);
  EXPECT_EQ(held[0][FieldIndex("core_holds")], "true");

  const ProgramRun bare = Batch({"-t", "shell", "-c", "mass", "--voltages", "230:12", "--search",
                                 "thorough", "--require", "I0_high<=0.1", "data.txt"});
  EXPECT_EQ(bare.status, 64);
  EXPECT_NE(bare.err.find("I0_high needs the magnetising curve of a material"), std::string::npos)
      << bare.err;
}

// The README's example: its lines on standard error, and its table of the chosen core's figures
// as the CSV holds them, rounded as the table shows them.
TEST_F(BatchCatalogue, ReadmeExampleIsWhatTheProgramWrites) {
  using trafo::testing::CommandAndOutput;
  using trafo::testing::FencedBlockAfter;
  using trafo::testing::ReadmeText;
  const std::string readme = ReadmeText();
  const std::string block = FencedBlockAfter(readme, "<!-- batch-example: cores -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of --cores";
  const auto [args, notes] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, notes);
  const auto rows = ParseCsv(ReadFile(dir.Path("ei.csv")));
  ASSERT_EQ(rows.size(), 2u);

  const std::size_t at = readme.find("<!-- batch-example: cores-table -->");
  ASSERT_NE(at, std::string::npos);
  std::istringstream table(readme.substr(at));
  std::string line, header;
  std::getline(table, line);
  std::getline(table, header);
  std::getline(table, line);  // the rule
  std::getline(table, line);
  const auto cells = [](const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string cell; std::getline(in, cell, '|');) {
      const std::size_t from = cell.find_first_not_of(' ');
      if (from != std::string::npos)
        parts.push_back(cell.substr(from, cell.find_last_not_of(' ') - from + 1));
    }
    return parts;
  };
  const std::vector<std::string> names = cells(header), values = cells(line);
  ASSERT_EQ(names.size(), values.size()) << line;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string field = names[k].substr(0, names[k].find(','));
    const std::string& written = rows[1][FieldIndex(field)];
    const std::size_t point = values[k].find('.');
    const bool number = values[k].find_first_not_of("0123456789.") == std::string::npos;
    if (!number || field == "wire1" || field == "wire2" || point == std::string::npos) {
      EXPECT_EQ(values[k], written) << field;
      continue;
    }
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.*f", int(values[k].size() - point - 1),
                  std::strtod(written.c_str(), nullptr));
    EXPECT_EQ(values[k], rounded) << field;
  }
}

// The README's example of a requirement on catalogue cores: its lines on standard error, and the
// core it names meeting the requirement.
TEST_F(BatchCatalogue, ReadmeRequirementExampleIsWhatTheProgramWrites) {
  using trafo::testing::CommandAndOutput;
  using trafo::testing::FencedBlockAfter;
  using trafo::testing::ReadmeText;
  const std::string block =
      FencedBlockAfter(ReadmeText(), "<!-- batch-example: cores-regulation -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of --cores with --require";
  const auto [args, notes] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, notes);
  const auto rows = ParseCsv(ReadFile(dir.Path("ei12.csv")));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][FieldIndex("core_holds")], "true");
  EXPECT_EQ(rows[1][FieldIndex("constraints_met")], "true");
  EXPECT_NE(notes.find(rows[1][FieldIndex("core")] + " has "), std::string::npos);
}

}  // namespace
}  // namespace trafo::batch::testing
