// The winding fields of trafo-batch's JSON output read by a real JSON parser: numbers, wires as
// strings, the flags as booleans, null where there is nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/batch_program.h"
#include "tests/batch/json_output.h"

namespace trafo::batch::testing {
namespace {

TEST_F(BatchProgram, JsonWindingFieldsHaveTheirKindsAndNullWhereThereIsNothing) {
  const std::vector<std::string> numbers = {
      "U1", "U2", "e",        "I1",       "I2",      "d1_bare",   "d2_bare",    "J1",        "J2",
      "R1", "R2", "pk_built", "gk_built", "t_built", "kpd_built", "regulation", "fill_built",
      "d1_overall", "d2_overall", "build", "window_build", "surface_built"};
  const std::vector<std::string> all = {"U1", "N1", "wire1", "t_built_met", "fits", "fill_built"};

  // The second design (F = 50 Hz, Fv = Fn) stops in its model.
  const ProgramRun run = Batch({"-f", "json", "-t", "shell,toroid", "-c", "mass", "--voltages",
                                "230:12", "--sweep", "Fv=1000,50", "data.txt"});
  EXPECT_EQ(run.status, 200) << run.err;
  const Json value = JsonOf(run);
  ASSERT_EQ(value.size(), 4u);
  for (const std::size_t r : {0u, 2u}) {
    const Json& o = value[r];
    for (const std::string& name : numbers) EXPECT_TRUE(o[name].is_number()) << name;
    EXPECT_TRUE(o["N1"].is_number_integer());
    EXPECT_TRUE(o["N2"].is_number_integer());
    EXPECT_TRUE(o["wire1"].is_string());
    EXPECT_TRUE(o["wire2"].is_string());
    EXPECT_TRUE(o["t_built_met"].is_boolean());
    EXPECT_TRUE(o["turns_per_layer1"].is_number_integer());
    EXPECT_TRUE(o["layers2"].is_number_integer());
    EXPECT_EQ(o["hole_left"].is_number(), r == 2u) << "a toroid's hole, none in a shell";
    EXPECT_EQ(o["fits"], true) << "the sample's windings go into their windows";
  }
  // The shell-type heats to 50.5 degC, just above its 50: its primary carries the load's current
  // of its 18 secondary turns and the core-loss current besides; the toroid, far above.
  EXPECT_EQ(value[0]["t_built_met"], false);
  EXPECT_LT(value[0]["t_built"].get<double>(), 51);
  EXPECT_GT(value[2]["t_built"].get<double>(), 100);
  EXPECT_EQ(value[1]["stop"], 200);
  EXPECT_EQ(value[1]["U1"], 230) << "the voltages given stay";
  for (const std::string& name : all) {
    if (name != "U1") {
      EXPECT_TRUE(value[1][name].is_null()) << name;
    }
  }

  const ProgramRun plain = Batch({"-f", "json", "-t", "shell", "-c", "mass", "data.txt"});
  const Json without = JsonOf(plain);
  ASSERT_EQ(without.size(), 1u);
  for (const std::string& name : all) EXPECT_TRUE(without[0][name].is_null()) << name;
}

}  // namespace
}  // namespace trafo::batch::testing
