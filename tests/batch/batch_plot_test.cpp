// trafo-batch's chart read by a real XML parser: a whole, well-formed SVG document with one point
// per finished design and its labels escaped.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

// The first '&' of `text` that starts no entity of XML's own, or npos. An '&' that starts none is
// a label written without escaping, which a lenient reader passes over.
std::size_t BareAmpersand(std::string_view text) {
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
        !rest.starts_with("&quot;") && !rest.starts_with("&apos;")) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Every text and attribute value of a document read with its escapes kept as written.
struct EscapesChecker : pugi::xml_tree_walker {
  std::string bare;  // the first text or value with a bare '&'
  bool for_each(pugi::xml_node& node) override {
    if (!bare.empty()) return false;
    if (node.type() == pugi::node_pcdata && BareAmpersand(node.value()) != std::string_view::npos)
      bare = node.value();
    for (const pugi::xml_attribute& a : node.attributes()) {
      if (BareAmpersand(a.value()) != std::string_view::npos) bare = a.value();
    }
    return true;
  }
};

TEST_F(BatchProgram, PlotIsWellFormedWithOnePointPerFinishedDesign) {
  WriteFile(dir.Path("R&D <1>.txt"), kSampleData);
  const ProgramRun run =
      Batch({"-t", "shell,toroid", "-c", "mass,volume", "--sweep", "Fv=1000,50,1500,2000,2500",
             "--plot", "chart.svg", "-f", "csv", "R&D <1>.txt"});
  EXPECT_EQ(run.status, 200) << run.err;
  const auto rows = ParseCsv(run.out);
  long finished = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) finished += rows[r][FieldIndex("stop")].empty();
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(finished, 16);

  const std::string svg = ReadFile(dir.Path("chart.svg"));
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(svg.c_str());
  ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset << "\n" << svg;
  ASSERT_STREQ(document.document_element().name(), "svg");
  EXPECT_EQ(static_cast<long>(document.select_nodes("//circle").size()), finished);

  pugi::xml_document asWritten;
  ASSERT_TRUE(asWritten.load_string(svg.c_str(), pugi::parse_default & ~pugi::parse_escapes));
  EscapesChecker escapes;
  asWritten.traverse(escapes);
  EXPECT_EQ(escapes.bare, "") << "an '&' that starts no entity";

  for (const std::string label : {"R&amp;D &lt;1&gt;.txt", "Specific mass Ves", "kg/(V·A)",
                                  "dm³/(V·A)", "Efficiency, %", "Fv, Hz", "shell", "toroid"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  // The file name as a reader sees it, once the escapes are undone.
  bool named = false;
  for (const pugi::xpath_node& text : document.select_nodes("//text()")) {
    named = named || std::string_view(text.node().value()).find("R&D <1>.txt") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace trafo::batch::testing
