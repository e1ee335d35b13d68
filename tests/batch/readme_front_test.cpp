// The README's worked examples of requirements and trade-off fronts, run as the README shows them:
// the report under a requirement, the front's notes and the figures of its table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

// The fenced block after `marker`, without its fences; "" when there is none.
std::string BlockAfter(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t open = text.find("```", at);
  const std::size_t from = text.find('\n', open) + 1;
  const std::size_t close = text.find("\n```", from);
  if (open == std::string::npos || close == std::string::npos) return "";
  return text.substr(from, close + 1 - from);
}

// The lines of a text, each without trailing blanks (which the README does not keep).
std::string Trimmed(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitLines(text, "\n")) {
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

// The command of a block's first line "$ trafo-batch ARGS", and what follows it. The arguments
// are words apart, a word in single quotes taken without them, as the shell takes it.
std::pair<std::vector<std::string>, std::string> CommandAndOutput(const std::string& block) {
  const std::size_t end = block.find('\n');
  std::istringstream words(block.substr(0, end));
  std::string word;
  std::vector<std::string> args;
  words >> word >> word;  // "$", "trafo-batch"
  while (words >> word) {
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') {
      word = word.substr(1, word.size() - 2);
    }
    args.push_back(word);
  }
  return {args, block.substr(end + 1)};
}

std::string Readme() {
  return ReadFile(TRAFO_SOURCE_DIR "/README.md");
}

TEST_F(BatchProgram, ReadmeRequirementExampleIsWhatTheProgramWrites) {
  const std::string block = BlockAfter(Readme(), "<!-- batch-example: require -->");
  ASSERT_FALSE(block.empty()) << "README.md has no marked example of --require";
  const auto [args, output] = CommandAndOutput(block);
  const ProgramRun run = Batch(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Trimmed(run.out), output);
}

TEST_F(BatchProgram, ReadmeFrontExampleIsWhatTheProgramWrites) {
  const std::string readme = Readme();
  const std::string block = BlockAfter(readme, "<!-- batch-example: front -->");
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
