// The tables of cores and materials: a user's table read as written, the faults of a table named
// by file and line, and the shipped tables as the header of each describes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "io/catalogue_tables.h"
#include "model/evaluate_model.h"
#include "model/laws.h"
#include "tests/testing/temp_dir.h"

namespace trafo {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::vector<CatalogueCore> CoresIn(const TempDir& dir, const std::string& text) {
  WriteFile(dir.Path("cores.csv"), text);
  return LoadCores(dir.Path("cores.csv"));
}

TEST(CoreTable, ReadsBothKindsInAnyColumnOrderWithOptionalMassAndPrice) {
  TempDir dir;
  const auto cores = CoresIn(dir,
                             "\xEF\xBB\xBF# my cores\r\n"
                             "kind, name, height, outer, inner, tongue, stack, window_width, "
                             "window_height, mass, price\r\n"
                             "\r\n"
                             "toroid,R1,20,80,40,,,,,0.6,12.5\r\n"
                             "shell,E1,,,,20,30,10,30\r\n");
  ASSERT_EQ(cores.size(), 2u);
  EXPECT_EQ(cores[0].name, "R1");
  EXPECT_EQ(cores[0].sizes.type, TransformerType::kToroidal);
  EXPECT_EQ(cores[0].sizes.outer, 80);
  EXPECT_EQ(cores[0].sizes.inner, 40);
  EXPECT_EQ(cores[0].sizes.height, 20);
  EXPECT_EQ(cores[0].mass, 0.6);
  EXPECT_EQ(cores[0].price, 12.5);
  EXPECT_EQ(cores[1].sizes.type, TransformerType::kShell);
  EXPECT_EQ(cores[1].sizes.windowHeight, 30);
  EXPECT_FALSE(cores[1].mass);
}

TEST(CoreTable, FaultsNameTheFileAndLine) {
  TempDir dir;
  const std::string header = "name,kind,tongue,stack,window_width,window_height\n";
  const struct {
    std::string text;
    std::string message;  // after "PATH:"
    const char* why;
  } rows[] = {
      {header + "E1,shell,20,30,10\n", "2: no window_height", "a size left out"},
      {header + "E1,shell,20,30,10,0\n", "2: window_height is not positive", "a zero size"},
      {header + "E1,shell,20,30,10,1,5\n", "2: 7 cells, the header names 6 columns",
       "a decimal comma splits a cell"},
      {header + "E1,shell,2O,30,10,30\n", "2: '2O' in column tongue is no number", "a letter O"},
      {header + "E1,shell,20,30,10,30\nE1,shell,20,30,10,30\n", "3: the name E1 is given twice",
       "one name, two cores"},
      {header + ",shell,20,30,10,30\n", "2: no name", "a core without a name"},
      {"name,kind,outer,inner,height\nT,toroid,40,40,10\n",
       "2: the inner diameter is not below the outer one", "no ring"},
      {"name,kind,outer,inner\nT,toroid,40,20\n", "2: no column height for this kind of core",
       "a column the kind needs"},
      {"name,name\n", "1: the column name twice", "a header naming a column twice"},
      {"# only a comment\n", " no header line naming the columns", "an empty table"},
  };
  for (const auto& row : rows) {
    WriteFile(dir.Path("cores.csv"), row.text);
    try {
      LoadCores(dir.Path("cores.csv"));
      ADD_FAILURE() << row.why << ": read";
    } catch (const TableError& e) {
      EXPECT_EQ(e.message, dir.Path("cores.csv") + ":" + row.message) << row.why;
    }
  }
}

// The shipped tables, found from the build tree: 25 EI sizes (those of small transformers among
// them) at the stacks a, 1.5a and 2a of the waste-less rule, the rings 20 to 280 mm in both ratios
// of the hole, and the materials the header names.
TEST(ShippedTables, HoldTheSeriesTheirHeadersState) {
  const auto ei = LoadCores("ei");
  EXPECT_EQ(ei.size(), 25u * 3u);
  for (const CatalogueCore& core : ei) {
    const CoreSizes& s = core.sizes;
    EXPECT_NEAR(s.windowWidth / s.tongue, 0.5, 0.001) << core.name;
    EXPECT_NEAR(s.windowHeight / s.tongue, 1.5, 0.001) << core.name;
  }
  const auto named = [](const std::vector<CatalogueCore>& cores, const std::string& name) {
    const auto it = std::find_if(cores.begin(), cores.end(),
                                 [&](const CatalogueCore& c) { return c.name == name; });
    return it == cores.end() ? nullptr : &*it;
  };
  for (const char* size : {"EI28x9", "EI33x16", "EI38x25", "EI42x14", "EI78x39", "EI86x57"}) {
    EXPECT_NE(named(ei, size), nullptr) << size;
  }
  const CatalogueCore* ei60 = named(ei, "EI60x30");
  ASSERT_NE(ei60, nullptr);
  EXPECT_EQ(ei60->sizes.tongue, 20);
  EXPECT_EQ(ei60->sizes.stack, 30);

  const auto toroid = LoadCores("toroid");
  EXPECT_EQ(toroid.size(), 24u * 2u * 3u);
  double least = 1e9, most = 0;
  int wide = 0;
  for (const CatalogueCore& core : toroid) {
    const CoreSizes& s = core.sizes;
    least = std::min(least, s.outer);
    most = std::max(most, s.outer);
    const double ratio = s.inner / s.outer;
    EXPECT_TRUE(std::fabs(ratio - 0.5) < 0.03 || std::fabs(ratio - 0.6) < 0.03) << core.name;
    wide += ratio > 0.55;
  }
  EXPECT_EQ(least, 20);
  EXPECT_EQ(most, 280);
  EXPECT_EQ(wide, 24 * 3) << "each ring also with the hole of 0.6 of its outer diameter";
  EXPECT_NE(named(toroid, "T100x60x30"), nullptr);

  const auto materials = LoadMaterials({});
  for (const char* name : {"M270-35A", "M400-50A", "M530-50A", "M800-50A", "M130-30S", "M111-30P",
                           "NO20", "amorphous-Fe", "nanocrystalline-Fe", "ferrite-MnZn"}) {
    EXPECT_NE(FindMaterial(materials, name), nullptr) << name;
  }
  // The grade name carries the loss at 1.5 T, 50 Hz (non-oriented) or 1.7 T (grain-oriented).
  const CoreMaterial* m400 = FindMaterial(materials, "M400-50A");
  EXPECT_EQ(m400->P1, 4.0);
  EXPECT_EQ(m400->B1, 1.5);
  EXPECT_EQ(m400->F1, 50);
  const CoreMaterial* m111 = FindMaterial(materials, "M111-30P");
  EXPECT_EQ(m111->P1, 1.11);
  EXPECT_EQ(m111->B1, 1.7);
  EXPECT_EQ(m400->loss_type, "maximum") << "the grade's P1 is its guaranteed maximum";
  EXPECT_EQ(FindMaterial(materials, "NO20")->loss_type, "typical");
  for (const CoreMaterial& m : materials) {
    EXPECT_EQ(CurveFault(m.curve), "") << m.name << ": every shipped material has its curve";
  }
}

// The shipped M400-50A curve at 1.5 T and 50 Hz: the magnetising power per kg of a sine induction
// of peak B is 4.44 F B H_rms / density = 222 * 1.5 * H_rms/7700 V*A/kg; its curve has H_rms
// 496.8 A/m there (1250 A/m peak), 21.5 V*A/kg, where the grade's typical data give about 22. The
// curve also passes EN 10106's least polarisation of the grade: 1.53 T at 2500 A/m, 1.63 T at
// 5000, 1.73 T at 10000 (H at those inductions no more than those fields).
TEST(ShippedTables, MagnetisingCurveOfM400MeetsItsGradesFigures) {
  const auto materials = LoadMaterials({});
  const CoreMaterial& m = *FindMaterial(materials, "M400-50A");
  const double Hrms = MagnetisingAmpereTurns(m.curve, 1.5, 1, 0).value;
  EXPECT_NEAR(4.44 * 50 * 1.5 * Hrms / (m.gc_density * 1000), 21.5, 0.05);
  EXPECT_NEAR(4.44 * 50 * 1.5 * Hrms / (m.gc_density * 1000), 22, 22 * 0.05);
  EXPECT_LE(PeakField(m.curve, 1.53).value, 2500);
  EXPECT_LE(PeakField(m.curve, 1.63).value, 5000);
  EXPECT_LE(PeakField(m.curve, 1.73).value, 10000);
}

// The loss law of the shipped M400-50A, fitted over 50 Hz to 1 kHz, at 1.0 T: 4 * (1/1.5)^2 =
// 1.7778 W/kg at 50 Hz; at 400 Hz GM = 1.37 + 0.205 * 350/950 = 1.44553, 8^GM = 20.20, 35.9 W/kg
// (the typical grade's 36); at 1 kHz GM = 1.575, 20^GM = 111.98, 199.1 W/kg (typical 170, at
// 1.55 W/kg at 50 Hz: the same ratio within 2.1 %). The building factor multiplies P1.
TEST(ShippedTables, FittedLossLawOfM400CoversItsRange) {
  const auto materials = LoadMaterials({});
  CoreMaterial m = *FindMaterial(materials, "M400-50A");
  EXPECT_EQ(m.Fn, 50);
  EXPECT_EQ(m.Fv, 1000);
  const struct { double F, W_per_kg; } rows[] = {{50, 1.7778}, {400, 35.90}, {1000, 199.1}};
  for (const auto& row : rows) {
    Problem problem;
    problem.box.Hi[0] = 2;
    problem.params.F = row.F;
    ApplyMaterial(m, problem);
    const ParameterSet& p = problem.params;
    // 1 m3 of core filled to Kc, so the loss per kg is the loss over that mass.
    const Real perKg = CoreLoss(p, FrequencyLossCoefficient(p), 1.0, 1.0) / CoreMass(p, 1.0);
    EXPECT_NEAR(perKg.value / row.W_per_kg, 1, 0.002) << row.F;
  }
  m.building_factor = 1.2;
  Problem built;
  ApplyMaterial(m, built);
  EXPECT_NEAR(built.params.P1.value, 4.8, 1e-12);
}

TEST(MaterialTable, ReadsTheCurveTheLossTypeAndTheBuildingFactor) {
  TempDir dir;
  const std::string head = "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max,";
  const std::string figures = ",4,1.5,50,2,50,400,1.3,1.6,7.7,0.97,1.5,";
  WriteFile(dir.Path("m.csv"), head + "loss_type,building_factor,curve\n" + "a" + figures +
                                   "typical,1.2,  1:100  1.5:1000 \n" + "b" + figures + ",,\n");
  const auto materials = LoadMaterials({dir.Path("m.csv")});
  const CoreMaterial& a = *FindMaterial(materials, "a");
  EXPECT_EQ(a.curve, (MagnetisingCurve{{1, 100}, {1.5, 1000}})) << "blanks around points";
  EXPECT_EQ(a.loss_type, "typical");
  EXPECT_EQ(a.building_factor, 1.2);
  const CoreMaterial& b = *FindMaterial(materials, "b");
  EXPECT_TRUE(b.curve.empty()) << "an empty cell: no curve, and the material still loads";
  EXPECT_EQ(b.building_factor, 1);

  const struct {
    std::string columns, cells, message;
  } faults[] = {
      {"curve", "1:100 1.5", "m.csv:2: curve point '1.5' is not B:H"},
      {"curve", "1:100", "m.csv:2: a magnetising curve has two points or more"},
      {"loss_type", "guessed", "m.csv:2: loss_type 'guessed' is neither typical nor maximum"},
      {"building_factor", "0.9", "m.csv:2: building_factor is not from 1 to 3"},
  };
  for (const auto& f : faults) {
    WriteFile(dir.Path("m.csv"), head + f.columns + "\n" + "a" + figures + f.cells + "\n");
    try {
      LoadMaterials({dir.Path("m.csv")});
      ADD_FAILURE() << f.message;
    } catch (const TableError& e) {
      EXPECT_NE(e.message.find(f.message), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace trafo
