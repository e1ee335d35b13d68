// The rows of requirements and fronts in JSON, read by a real parser: the flags are JSON's own
// true and false, the fields without a value null.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

TEST_F(BatchProgram, RequirementsAndFrontsInJson) {
  const ProgramRun met = Batch({"-t", "shell", "-c", "mass", "--pareto", "pk:4", "--require",
                                "kpd>=0.85", "-f", "json", "data.txt"});
  ASSERT_EQ(met.status, 0) << met.err;
  const nlohmann::json points = nlohmann::json::parse(met.out);
  ASSERT_GE(points.size(), 2u);
  for (const nlohmann::json& p : points) {
    EXPECT_EQ(p["front"], "data.txt shell mass pk");
    EXPECT_TRUE(p["constraints_met"].is_boolean());
    EXPECT_TRUE(p["constraints"].get<std::string>().starts_with("kpd>=0.85 pk<="));
    EXPECT_GE(p["kpd"].get<double>(), 0.85);
  }

  const ProgramRun missed = Batch({"-t", "shell", "-c", "mass", "--search", "thorough", "--require",
                                   "kpd>=0.99", "-f", "json", "data.txt"});
  const nlohmann::json rows = nlohmann::json::parse(missed.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["constraints_met"], false);
  EXPECT_EQ(rows[0]["constraints"], "kpd>=0.99");
  EXPECT_TRUE(rows[0]["front"].is_null());
}

}  // namespace
}  // namespace trafo::batch::testing
