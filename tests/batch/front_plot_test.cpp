// The chart of trade-off fronts read by a real XML parser: one circle per point of the fronts, one
// mark per legacy design, and the axes of the criterion and the front's quantity.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

TEST_F(BatchProgram, FrontChartHasEveryPointAndTheLegacyDesigns) {
  const ProgramRun run = Batch({"-t", "shell,toroid", "-c", "mass,volume", "--pareto", "kpd:6",
                                "--plot", "front.svg", "-f", "csv", "-o", "front.csv", "data.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = ParseCsv(ReadFile(dir.Path("front.csv")));
  ASSERT_GT(rows.size(), 1u);

  pugi::xml_document document;
  const std::string svg = ReadFile(dir.Path("front.svg"));
  ASSERT_TRUE(document.load_string(svg.c_str())) << svg;
  EXPECT_EQ(document.select_nodes("//circle[@class='front']").size(), rows.size() - 1);
  // Two types on two panels: one legacy mark each.
  EXPECT_EQ(document.select_nodes("//polygon[@class='legacy']").size(), 4u);
  std::string texts;
  for (const pugi::xpath_node& t : document.select_nodes("//text")) {
    texts += std::string(t.node().text().get()) + "\n";
  }
  for (const char* words :
       {"Efficiency kpd, %", "Specific mass Ves", "Specific volume Vmin", "shell front",
        "toroid legacy design", "data.txt: trade-off front of the criterion and kpd"}) {
    EXPECT_NE(texts.find(words), std::string::npos) << words << "\n" << texts;
  }
}

}  // namespace
}  // namespace trafo::batch::testing
