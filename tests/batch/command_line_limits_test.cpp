// The command line's limits: counts are judged before anything is built, so that no count, however
// large, takes memory or time, and the first fault on the line is the one reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/command_line.h"

namespace trafo::batch {
namespace {

std::string FaultOf(std::vector<std::string> args) {
  args.insert(args.begin(), {"-t", "shell", "-c", "mass"});
  args.push_back("data.txt");
  try {
    ParseCommandLine(args);
  } catch (const UsageError& e) {
    return e.message;
  }
  return "";
}

TEST(CommandLineLimits, CountsAreJudgedBeforeAnythingIsBuilt) {
  struct Row {
    std::vector<std::string> args;
    std::string fault;
  };
  const Row rows[] = {
      {{"--sweep", "F=50:2000:9223372036854775807"}, "--sweep F: more than 1000000000 values"},
      {{"--sweep", "F=50:2000:99999999999999999999"},
       "--sweep F: '99999999999999999999' is not a count of 1 or more"},
      {{"--sweep", "F=50:2000:400000000", "--bogus"}, "unknown option '--bogus'"},
      {{"--sweep", "F=1:2:100000", "--sweep", "Pg=1:2:100000"}, "more than 1000000000 designs"},
      {{"--sweep", "F=1:2:1000000000", "--sweep", "Pg=1:2:1000000000", "--sweep",
        "R=1:2:1000000000"},
       "more than 1000000000 designs"},
      {{"-t", "toroid,shell", "--sweep", "F=1:2:500000001"}, "more than 1000000000 designs"},
  };
  for (const Row& row : rows) EXPECT_EQ(FaultOf(row.args), row.fault);
  EXPECT_EQ(FaultOf({"--sweep", "F=1:2:1000000000"}), "") << "the limit itself is allowed";
}

TEST(CommandLineLimits, TheFirstFaultOnTheLineIsReported) {
  EXPECT_EQ(FaultOf({"-f", "xml", "--bogus"}), "-f: unknown value 'xml'");
  EXPECT_EQ(FaultOf({"--bogus", "-f", "xml"}), "unknown option '--bogus'");
  EXPECT_EQ(FaultOf({"--set", "Ko=\x1b]0;t\x07"}), "--set Ko: '\\x1b]0;t\\x07' is not a number");
}

TEST(CommandLineLimits, ASweepMakesItsValuesOnDemand) {
  const Sweep sweep = ReadSweep("F", "50:2000:1000000000");
  EXPECT_EQ(sweep.Count(), 1000000000);
  EXPECT_TRUE(sweep.listed.empty());
  EXPECT_EQ(sweep.ValueAt(0), 50);
  EXPECT_EQ(sweep.ValueAt(999999999), 2000);
}

}  // namespace
}  // namespace trafo::batch
