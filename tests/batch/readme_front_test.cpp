// The README's worked examples of requirements and trade-off fronts, run as the README shows them:
// the report under a requirement, the front's notes and the figures of its table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"
#include "tests/testing/readme.h"

namespace trafo::batch::testing {
namespace {

using trafo::testing::CommandAndOutput;
using trafo::testing::FencedBlockAfter;
using trafo::testing::ReadmeText;

// The lines of a text, each without trailing blanks (which the README does not keep).
std::string Trimmed(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitLines(text, "\n")) {
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

TEST_F(BatchProgram, ReadmeRequirementExampleIsWhatTheProgramWrites) {
  const std::string block = FencedBlockAfter(ReadmeText(), "<!-- batch-example: require -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of --require";
  const auto [args, output] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Trimmed(run.out), output);
}

TEST_F(BatchProgram, ReadmeFrontExampleIsWhatTheProgramWrites) {
  const std::string readme = ReadmeText();
  const std::string block = FencedBlockAfter(readme, "<!-- batch-example: front -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of --pareto";
  const auto [args, notes] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, notes);
  EXPECT_EQ(Files(), (std::set<std::string>{"front.csv", "front.svg"}));

  auto rows = ParseCsv(ReadFile(dir.Path("front.csv")));
  rows.erase(rows.begin());
  // The table's rows: | type | point | kpd, % | Ves | t |, figures as the README rounds them.
  const std::size_t at = readme.find("<!-- batch-example: front-table -->");
  ASSERT_NE(at, std::string::npos);
  std::istringstream table(readme.substr(at));
  std::string line;
  int checked = 0;
  std::getline(table, line);
  while (std::getline(table, line) && line.starts_with("|")) {
    char type[16];
    int point = 0;
    double kpd = 0, ves = 0, t = 0;
    if (std::sscanf(line.c_str(), "| %15s | %d | %lf | %lf | %lf |", type, &point, &kpd, &ves,
                    &t) != 5) {
      continue;  // the header and its rule
    }
    std::vector<std::string> row;
    int k = 0;
    for (const auto& r : rows) {
      if (r[FieldIndex("type")] == type && ++k == point) row = r;
    }
    ASSERT_FALSE(row.empty()) << line;
    char shown[64];
    std::snprintf(shown, sizeof shown, "| %s | %d | %.2f | %.7f | %.1f |", type, point,
                  std::strtod(row[FieldIndex("kpd")].c_str(), nullptr) * 100,
                  std::strtod(row[FieldIndex("obj")].c_str(), nullptr),
                  std::strtod(row[FieldIndex("t")].c_str(), nullptr));
    EXPECT_EQ(line, shown);
    ++checked;
  }
  EXPECT_EQ(checked, 10);
}

}  // namespace
}  // namespace trafo::batch::testing
