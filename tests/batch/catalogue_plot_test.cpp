// The chart of a catalogue run read by a real XML parser: one mark per core designed, the cores
// that do not hold as hollow red marks, and the axes of the core's size and the mass as built.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

// A catalogue run drawn to cores.svg with its rows in cores.csv: by default the 50 V·A EI design
// on M400-50A with two candidates.
class CatalogueChart : public BatchProgram {
 protected:
  ProgramRun Draw(std::vector<std::string> options = {"--material", "M400-50A", "--candidates",
                                                      "2"}) {
    std::vector<std::string> args = {"-t",    "shell", "-c",    "mass", "--voltages", "230:12",
                                     "--set", "Pg=50", "--set", "F=50", "--cores",    "ei"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--plot", "cores.svg", "-f", "csv", "-o", "cores.csv", "data.txt"});
    ProgramRun run = Batch(args);
    const std::string svg = ReadFile(dir.Path("cores.svg"));
    loaded = document.load_string(svg.c_str());
    return run;
  }
  // The texts of the nodes that `xpath` selects (a child element's where `child` is given), a
  // line each.
  std::string Texts(const char* xpath, const char* child = nullptr) const {
    std::string texts;
    for (const pugi::xpath_node& n : document.select_nodes(xpath)) {
      texts += std::string((child ? n.node().child(child) : n.node()).text().get()) + "\n";
    }
    return texts;
  }
  pugi::xml_document document;
  bool loaded = false;
};

TEST_F(CatalogueChart, MarksEachCoreAndWhetherItHolds) {
  const ProgramRun run = Draw();
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(loaded);
  // Every smaller core that fails has its line on standard error and its hollow mark.
  std::size_t failing = 0;
  for (std::size_t at = 0; (at = run.err.find(") does not hold: ", at)) != std::string::npos;
       ++at) {
    ++failing;
  }
  EXPECT_GT(failing, 0u);
  EXPECT_GE(document.select_nodes("//circle[@class='front overheated']").size(), failing);
  const std::string texts = Texts("//text");
  for (const char* words : {"The core's own mass, kg", "Mass as built, core and copper, kg",
                            "cores that hold", "the core does not hold"}) {
    EXPECT_NE(texts.find(words), std::string::npos) << words << "\n" << texts;
  }

  const ProgramRun two = Batch({"-t", "shell,toroid", "-c", "mass", "--voltages", "230:12",
                                "--cores", "ei,toroid", "--plot", "two.svg", "data.txt"});
  EXPECT_EQ(two.status, 64);
  EXPECT_NE(two.err.find("--plot of a catalogue run needs a single design"), std::string::npos)
      << two.err;
}

TEST_F(CatalogueChart, NamesEachCoreAndJoinsNoTwo) {
  const ProgramRun run = Draw();
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(loaded);
  // Unrelated cores are not joined by a line.
  EXPECT_TRUE(document.select_nodes("//polyline").empty());
  // Each mark's tooltip begins with its core's name; the failing cores named in the notes are
  // among them.
  std::string named;
  const pugi::xpath_node_set marks = document.select_nodes("//circle");
  ASSERT_GT(marks.size(), 3u);
  for (const pugi::xpath_node& m : marks) {
    const std::string tip = m.node().child("title").text().get();
    EXPECT_TRUE(tip.starts_with("EI")) << tip;
    named += tip.substr(0, tip.find(' ')) + "\n";
  }
  for (std::size_t at = 0; (at = run.err.find(") does not hold: ", at)) != std::string::npos;
       ++at) {
    const std::size_t start = run.err.rfind(": ", run.err.rfind(" (smaller than", at)) + 2;
    const std::string core = run.err.substr(start, run.err.find(' ', start) - start);
    EXPECT_NE(named.find(core + "\n"), std::string::npos) << core << "\n" << named;
  }
  // The cores of the rows, the choice and its candidates, have their names beside them.
  auto rows = ParseCsv(ReadFile(dir.Path("cores.csv")));
  const std::size_t core = FieldIndex("core");
  const std::string labels = Texts("//text[@class='point-name']");
  ASSERT_EQ(rows.size(), 1u + 3u);
  for (std::size_t k = 1; k < rows.size(); ++k) {
    EXPECT_NE(labels.find(rows[k][core] + "\n"), std::string::npos) << rows[k][core] << labels;
  }
}

TEST_F(CatalogueChart, PlotsTheQuantitiesAsked) {
  const ProgramRun run = Draw({"--candidates", "1", "--plot-y", "t_built"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(loaded);
  const std::string texts = Texts("//text");
  EXPECT_NE(texts.find("Overheat as built, °C"), std::string::npos) << texts;
  EXPECT_NE(texts.find("t_built as built"), std::string::npos) << texts;
  // The rows' cores stand at their own t_built.
  auto rows = ParseCsv(ReadFile(dir.Path("cores.csv")));
  const std::string tips = Texts("//circle", "title");
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::string name = rows[k][FieldIndex("core")];
    const std::size_t at = tips.find(name + " (");
    ASSERT_NE(at, std::string::npos) << name << "\n" << tips;
    const std::string tip = tips.substr(at, tips.find('\n', at) - at);
    const double shown = std::stod(tip.substr(tip.find("→ ") + std::string("→ ").size()));
    const double tBuilt = std::stod(rows[k][FieldIndex("t_built")]);
    EXPECT_NEAR(shown, tBuilt, std::fabs(tBuilt) * 1e-5) << tip;
  }
}

}  // namespace
}  // namespace trafo::batch::testing
