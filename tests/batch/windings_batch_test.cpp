// trafo-batch with the voltages of the windings: what to wind in the report and the tables, the
// designs that stop, and the command lines that cannot be carried out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/data_file.h"
#include "model/evaluate_model.h"
#include "model/windings.h"
#include "optim/design_transformer.h"
#include "run/table_fields.h"
#include "tests/batch/batch_program.h"
#include "tests/testing/readme.h"

namespace trafo::batch::testing {
namespace {

using trafo::testing::CommandAndOutput;
using trafo::testing::FencedBlockAfter;
using trafo::testing::ReadmeText;

const std::vector<std::string> kWindingFields = {"U1",
                                                 "U2",
                                                 "e",
                                                 "N1",
                                                 "N2",
                                                 "I1",
                                                 "I2",
                                                 "d1_bare",
                                                 "d2_bare",
                                                 "wire1",
                                                 "wire2",
                                                 "J1",
                                                 "J2",
                                                 "R1",
                                                 "R2",
                                                 "pk_built",
                                                 "gk_built",
                                                 "t_built",
                                                 "kpd_built",
                                                 "regulation",
                                                 "fill_built",
                                                 "d1_overall",
                                                 "d2_overall",
                                                 "turns_per_layer1",
                                                 "turns_per_layer2",
                                                 "layers1",
                                                 "layers2",
                                                 "build",
                                                 "window_build",
                                                 "hole_left",
                                                 "surface_built",
                                                 "t_built_met",
                                                 "fits"};

double NumberIn(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << "'" << text << "'";
  return value;
}

std::string FlagText(bool flag) {
  return flag ? "true" : "false";
}

class BatchWindings : public BatchProgram {};

// Each point of a trade-off front carries the windings of its own design, on a front of a model
// figure as on one of a winding figure.
TEST_F(BatchWindings, EachPointOfAFrontCarriesItsWindings) {
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  problem.type = TransformerType::kShell;
  problem.criterion = Criterion::kMass;
  for (const std::string front : {"kpd:3", "kpd_built:3"}) {
    SCOPED_TRACE(front);
    const auto rows = CsvRows({"-t", "shell", "-c", "mass", "--search", "thorough", "--pareto",
                               front, "--voltages", "230:12", "data.txt"});
    ASSERT_GE(rows.size(), 2u);
    for (const std::vector<std::string>& row : rows) {
      DesignVector v;
      for (int k = 0; k < kDesignVariables; ++k) {
        v[k] = NumberIn(row[FieldIndex(std::string(kDesignVariableNames[k]))]);
      }
      DesignQuantities q;
      EvaluateModel(problem, FrequencyLossCoefficient(problem.params), v, q);
      const Windings w = DesignWindings(problem, v, q, 230, 12);
      EXPECT_EQ(NumberIn(row[FieldIndex("N1")]), w.N1.value);
      EXPECT_EQ(NumberIn(row[FieldIndex("kpd_built")]), w.kpd_built.value);
      EXPECT_EQ(row[FieldIndex("wire2")], run::WireText(w.second().wire));
    }
  }
}

// Every winding field of a sweep of U2 over both types is the windings function's figure for the
// design of the same problem: the fields show what the model computes, bit for bit.
TEST_F(BatchWindings, FieldsAreTheWindingsOfTheDesignAtTheSweptVoltage) {
  const std::vector<double> U2s = {6, 12, 24};
  const auto rows = CsvRows(
      {"-t", "shell,toroid", "-c", "mass", "--set", "U1=230", "--sweep", "U2=6,12,24", "data.txt"});
  ASSERT_EQ(rows.size(), 6u);
  Problem problem;
  ReadDataFile(problem, dir.Path("data.txt"));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    problem.type = r < 3 ? TransformerType::kShell : TransformerType::kToroidal;
    problem.criterion = Criterion::kMass;
    const Design d = DesignTransformer(problem);
    const Windings w = DesignWindings(problem, d.point, d.q, 230, U2s[r % 3]);
    const auto number = [&](const std::string& name) { return NumberIn(row[FieldIndex(name)]); };
    SCOPED_TRACE(row[1] + " U2=" + row[FieldIndex("U2")]);
    EXPECT_EQ(row[FieldIndex("stop")], "");
    const std::pair<std::string, Real> figures[] = {{"U1", w.U1},
                                                    {"U2", w.second().asked.U},
                                                    {"e", w.e},
                                                    {"N1", w.N1},
                                                    {"N2", w.second().N},
                                                    {"I1", w.I1},
                                                    {"I2", w.second().I},
                                                    {"d1_bare", w.d1_bare},
                                                    {"d2_bare", w.second().d_bare},
                                                    {"J1", w.J1},
                                                    {"J2", w.second().J},
                                                    {"R1", w.R1},
                                                    {"R2", w.second().R},
                                                    {"pk_built", w.pk_built},
                                                    {"gk_built", w.gk_built},
                                                    {"t_built", w.t_built},
                                                    {"kpd_built", w.kpd_built},
                                                    {"regulation", w.second().regulation},
                                                    {"fill_built", w.fill_built},
                                                    {"d1_overall", w.wound.windings[0].d_overall},
                                                    {"d2_overall", w.wound.windings[1].d_overall},
                                                    {"turns_per_layer1", w.wound.windings[0].turns_per_layer},
                                                    {"turns_per_layer2", w.wound.windings[1].turns_per_layer},
                                                    {"layers1", w.wound.windings[0].layers},
                                                    {"layers2", w.wound.windings[1].layers},
                                                    {"build", w.wound.build},
                                                    {"window_build", w.wound.window_build},
                                                    {"surface_built", w.surface_built}};
    for (const auto& [name, value] : figures) EXPECT_EQ(number(name), value.value) << name;
    EXPECT_EQ(row[FieldIndex("wire1")], run::WireText(w.wire1));
    EXPECT_EQ(row[FieldIndex("wire2")], run::WireText(w.second().wire));
    EXPECT_EQ(row[FieldIndex("t_built_met")], FlagText(w.t_built_met));
    EXPECT_EQ(row[FieldIndex("fits")], FlagText(w.fits));
    if (w.wound.toroid) {
      EXPECT_EQ(number("hole_left"), w.wound.hole_left.value);
    } else {
      EXPECT_EQ(row[FieldIndex("hole_left")], "") << "a shell-type core has no hole";
    }
  }
  // The sample's toroid wound at 400 Hz heats far beyond its 50 degC; the shell-type only just
  // (50.5 degC at 230 V : 12 V).
  EXPECT_LT(NumberIn(rows[1][FieldIndex("t_built")]), 51);
  EXPECT_GT(NumberIn(rows[4][FieldIndex("t_built")]), 100);
}

TEST(WireText, WritesTheDiameterAfterTheStrandsWhereThereAreSeveral) {
  EXPECT_EQ(run::WireText({0.63, 1}), "0.63");
  EXPECT_EQ(run::WireText({0.05, 1}), "0.05");
  EXPECT_EQ(run::WireText({1.25, 3}), "3x1.25");
  EXPECT_EQ(run::WireText({2.5, 12}), "12x2.5");
}

// Without voltages the winding fields are there, empty, and the design's own fields do not
// change; the voltages change nothing of the design either.
TEST_F(BatchWindings, WithoutVoltagesTheWindingFieldsAreEmptyAndTheDesignIsTheSame) {
  const auto plain = CsvRows({"-t", "shell,toroid", "-c", "mass,volume", "data.txt"});
  const auto wound =
      CsvRows({"-t", "shell,toroid", "-c", "mass,volume", "--voltages", "230:12", "data.txt"});
  ASSERT_EQ(plain.size(), 4u);
  ASSERT_EQ(wound.size(), 4u);
  const std::size_t first = FieldIndex("U1");
  for (std::size_t r = 0; r < plain.size(); ++r) {
    for (std::size_t k = 0; k < first; ++k) EXPECT_EQ(plain[r][k], wound[r][k]) << kFields[k];
    for (const std::string& name : kWindingFields) {
      EXPECT_EQ(plain[r][FieldIndex(name)], "") << name;
      const bool shellHole = name == "hole_left" && wound[r][1] == "shell";
      EXPECT_EQ(wound[r][FieldIndex(name)] == "", shellHole) << name;
    }
  }
}

// The report of trafo's exact bytes stays those bytes; the terminal's report is the design's
// report, then the winding section.
TEST_F(BatchWindings, ReportFollowsTheDesignWithItsWindingsExceptInCodePage866) {
  const std::vector<std::string> design = {"-t", "shell", "-c", "mass", "data.txt"};
  std::vector<std::string> wound = design;
  wound.insert(wound.begin(), {"--voltages", "230:12"});
  std::vector<std::string> cp866 = {"--encoding", "cp866"};

  std::vector<std::string> plainCp866 = design, woundCp866 = wound;
  plainCp866.insert(plainCp866.end(), cp866.begin(), cp866.end());
  woundCp866.insert(woundCp866.end(), cp866.begin(), cp866.end());
  const ProgramRun exact = Batch(plainCp866);
  EXPECT_EQ(Batch(woundCp866).out, exact.out);

  const ProgramRun plain = Batch(design);
  const ProgramRun report = Batch(wound);
  ASSERT_EQ(report.status, 0) << report.err;
  ASSERT_EQ(report.out.compare(0, plain.out.size(), plain.out), 0) << report.out;
  const std::vector<std::string> section = SplitLines(report.out.substr(plain.out.size()), "\n");
  ASSERT_GE(section.size(), 26u);
  EXPECT_EQ(section[0], "              Намоточные данные");
  EXPECT_EQ(section[6], "Число витков первичной обмотки N1=       326");
  EXPECT_EQ(section[7], "Число витков вторичной обмотки N2=        18");
  // The sample's shell-type is wound thicker than computed, and its windings still fit.
  EXPECT_EQ(section[31], "Толщина намотки build=13.2170000[мм]");
  EXPECT_EQ(section[33], "Наружная поверхность surface_built=148.3433174[см2]");
  EXPECT_EQ(section[34], "Напряжение вторичной обмотки на холостом ходу U2_open=12.6905179[В]");
  // Without a material the sample's steel has no magnetising curve: no I_mu ... I_inrush.
  EXPECT_EQ(section[37], "Индукция при повышенном напряжении сети b_high= 1.6450131[Тл]");
  EXPECT_EQ(section.back(), "Внимание! С обмотками из провода заданный перегрев не выдержан.");
}

// The build's allowances and the thermal law change the windings' figures as they should: a
// thicker wrap adds itself to the build, grade 2 enamel is thicker, and the surface law gives
// 450 (P/A)^0.826 from the row's own losses and surface; the design itself stays.
TEST_F(BatchWindings, BuildSettingsAndTheSurfaceLawChangeTheWindingsAlone) {
  const std::vector<std::string> base = {"-f",   "csv",        "-t",     "shell,toroid", "-c",
                                         "mass", "--voltages", "230:12", "data.txt"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), base.begin(), base.end());
    return CsvRows(more);
  };
  const auto plain = with({});
  const auto wrapped = with({"--set", "outer_wrap=1.3"});
  const auto grade2 = with({"--set", "wire_grade=2"});
  const auto surface = with({"--thermal", "surface"});
  ASSERT_EQ(plain.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    const auto at = [&](const auto& rows, const char* name) {
      return NumberIn(rows[r][FieldIndex(name)]);
    };
    SCOPED_TRACE(plain[r][1]);
    EXPECT_NEAR(at(wrapped, "build"), at(plain, "build") + 1, 1e-9);
    EXPECT_GT(at(grade2, "d1_overall"), at(plain, "d1_overall"));
    EXPECT_EQ(at(grade2, "t_built"), at(plain, "t_built"));
    // The windings' resistance follows their temperature, so the surface law's own losses.
    const double losses = at(surface, "pc") + at(surface, "pk_built");
    EXPECT_NEAR(at(surface, "t_built"),
                450 * std::pow(losses / at(surface, "surface_built"), 0.826), 1e-9);
    EXPECT_EQ(surface[r][FieldIndex("obj")], plain[r][FieldIndex("obj")]);
  }
}

// A design whose windings stop ends as one whose model stops: its stop line, its code, no
// values from b on, and the voltages still shown; the other designs go on.
TEST_F(BatchWindings, DesignWhoseWindingsStopEndsWithTheirStop) {
  struct Case {
    std::vector<std::string> args;
    std::string code;
    const char* reason;
  };
  const Case cases[] = {
      {{"--set", "U1=0", "--set", "U2=12"}, "200", "no primary voltage divides the power by zero"},
      {{"--voltages", "230:-12"}, "207", "a negative voltage gives a negative wire section"},
      {{"--voltages", "230:12", "--set", "j_lo=300", "--set", "j_hi=300"},
       "207",
       "at 300 A/mm2 one turn's copper takes more than the volts of a turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> args = {"-t", "shell", "-c", "mass", "--sweep", "F=400,50"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("data.txt");
    const auto rows = CsvRows(args, std::atoi(c.code.c_str()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][FieldIndex("stop")], c.code);
    for (std::size_t k = FieldIndex("b"); k < kFields.size(); ++k) {
      if (kFields[k] == "U1" || kFields[k] == "U2") {
        EXPECT_NE(rows[0][k], "") << kFields[k];
      } else {
        EXPECT_EQ(rows[0][k], "") << kFields[k];
      }
    }
  }
  const ProgramRun report = Batch({"-t", "shell", "-c", "mass", "--voltages", "230:12", "--set",
                                   "j_lo=300", "--set", "j_hi=300", "data.txt"});
  EXPECT_EQ(report.status, 207);
  EXPECT_EQ(report.out.rfind("Runtime error 207 at ", 0), 0u) << report.out;
  EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 1) << report.out;
}

TEST_F(BatchWindings, OutputIsTheSameForEveryJobCount) {
  for (const char* format : {"report", "csv"}) {
    const std::vector<std::string> args = {"-f",      format,        "-t",      "shell,toroid",
                                           "-c",      "mass,volume", "--sweep", "U2=6,12,24",
                                           "--sweep", "U1=115,230",  "data.txt"};
    std::vector<std::string> one = args, many = args;
    one.insert(one.begin(), {"-j", "1"});
    many.insert(many.begin(), {"-j", "7"});
    const ProgramRun a = Batch(one);
    const ProgramRun b = Batch(many);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << format;
    if (std::string(format) == "report") {
      EXPECT_NE(a.out.find("\ndata.txt: toroid, volume, U2=24, U1=115\n"), std::string::npos)
          << "several designs are named by their swept voltages";
    }
  }
}

TEST_F(BatchWindings, UsageErrorsNameTheVoltageAtFault) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--voltages", "230"}, "--voltages: '230' is not U1:U2"},
      {{"--voltages", "230:12:6"}, "'230:12:6' is not U1:U2"},
      {{"--voltages", "230:twelve"}, "--voltages U2: 'twelve' is not a number"},
      {{"--voltages", ":12"}, "--voltages U1: '' is not a number"},
      {{"--voltages", "230,12"}, "is not U1:U2"},
      {{"--voltages"}, "--voltages needs a value"},
      {{"--set", "U1=230"}, "U1 without U2"},
      {{"--sweep", "U2=6,12"}, "U2 without U1"},
      {{"--set", "U2=x"}, "--set U2: 'x' is not a number"},
      {{"--voltages", "230:12", "--sweep", "U2=6,12"}, "'U2' is both set and swept"},
      {{"--sweep", "U1=1:2:1"}, "one value"},
      {{"--set", "u1=230", "--set", "U2=12"}, "unknown name 'u1'"},
      {{"--voltages", "230:12", "--set", "wire_grade=3"}, "wire_grade is 1 or 2"},
      {{"--voltages", "230:12", "--set", "outer_wrap=-1"}, "outer_wrap is a size in mm"},
      {{"--voltages", "230:12", "--set", "hole_share=1"}, "hole_share is a share"},
      {{"--voltages", "230:12", "--set", "end_margin=x"}, "--set end_margin: 'x' is not a number"},
      {{"--voltages", "230:12", "--thermal", "radiation"}, "--thermal: unknown law 'radiation'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-o", "out.txt", "-t", "shell", "-c", "mass", "data.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("trafo-batch: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Files(), std::set<std::string>());
  }
  // The last of --voltages and --set for one voltage counts, as for any --set.
  const auto rows = CsvRows({"-t", "shell", "-c", "mass", "--set", "U2=5", "--voltages", "230:12",
                             "--set", "U1=115", "data.txt"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][FieldIndex("U1")], "115");
  EXPECT_EQ(rows[0][FieldIndex("U2")], "12");
}

// The README's example of the windings is what the program writes for the README's data.
TEST_F(BatchWindings, ReadmeExampleIsWhatTheProgramWrites) {
  const std::string block = FencedBlockAfter(ReadmeText(), "<!-- batch-example: windings -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of the windings";
  ASSERT_EQ(block.rfind("$ trafo-batch ", 0), 0u) << block;
  const auto [args, output] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, output);
}

}  // namespace
}  // namespace trafo::batch::testing

namespace trafo::batch::testing {
namespace {

// --search built: both types of the sample wind, fit and stay within t_max as built; where the
// allowed overheat cannot be met the design is the least violating one, said in one line.
TEST_F(BatchProgram, SearchBuiltGivesDesignsThatWindFitAndStayCool) {
  const auto rows = CsvRows({"-f", "csv", "-t", "shell,toroid", "-c", "mass", "--search", "built",
                             "--voltages", "230:12", "data.txt"});
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row[1]);
    EXPECT_EQ(row[FieldIndex("search")], "built");
    EXPECT_EQ(row[FieldIndex("fits")], "true");
    EXPECT_EQ(row[FieldIndex("t_built_met")], "true");
    EXPECT_LE(std::strtod(row[FieldIndex("t_built")].c_str(), nullptr), 50);
    EXPECT_EQ(row[FieldIndex("constraints_met")], "true");
  }
  const ProgramRun hot = Batch({"-t", "toroid", "-c", "mass", "--search", "built", "--voltages",
                                "230:12", "--set", "t_max=1", "-f", "csv", "data.txt"});
  EXPECT_EQ(hot.status, 0) << hot.err;
  EXPECT_NE(hot.err.find("no buildable design found (overheat as built)"), std::string::npos)
      << hot.err;
  EXPECT_NE(hot.out.find(",false,"), std::string::npos);

  // A front of designs as built: each wound, fitting, within t_max, more efficient as built than
  // the last; and a sweep designs each of its values as built.
  const auto front = CsvRows({"-f", "csv", "-t", "toroid", "-c", "mass", "--search", "built",
                              "--voltages", "230:12", "--pareto", "kpd_built:4", "data.txt"});
  ASSERT_GE(front.size(), 2u);
  double last = 0;
  for (const auto& row : front) {
    EXPECT_EQ(row[FieldIndex("search")], "built");
    EXPECT_EQ(row[FieldIndex("fits")], "true");
    EXPECT_EQ(row[FieldIndex("t_built_met")], "true");
    const double kpd = std::strtod(row[FieldIndex("kpd_built")].c_str(), nullptr);
    EXPECT_GT(kpd, last);
    last = kpd;
  }
  const auto sweep = CsvRows({"-f", "csv", "-t", "shell", "-c", "mass", "--search", "built",
                              "--voltages", "230:12", "--sweep", "F=50,400", "data.txt"});
  ASSERT_EQ(sweep.size(), 2u);
  for (const auto& row : sweep) EXPECT_EQ(row[FieldIndex("fits")], "true") << row[FieldIndex("F")];

  // A 2 V·A mains transformer: its primary's drop grows faster than the secondary's turns add
  // wherever the wire is thin, so the built design is one whose secondary still reaches 12 V.
  const auto tiny =
      CsvRows({"-f", "csv", "-t", "shell", "-c", "mass", "--search", "built", "--material",
               "M400-50A", "--set", "Pg=2", "--set", "F=50", "--voltages", "230:12", "data.txt"});
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_GE(std::strtod(tiny[0][FieldIndex("U2_load")].c_str(), nullptr), 12);
  EXPECT_EQ(tiny[0][FieldIndex("U2_met")], "true");

  const ProgramRun bare = Batch({"-t", "shell", "-c", "mass", "--search", "built", "data.txt"});
  EXPECT_EQ(bare.status, 64);
  EXPECT_NE(bare.err.find("--search built designs the transformer as wound and needs --voltages"),
            std::string::npos)
      << bare.err;
}

}  // namespace
}  // namespace trafo::batch::testing
