// The chart's chosen quantities, its logarithmic axis and its marks of designs over t_max, read by
// a real XML parser and checked against the CSV rows of the same run: every mark must sit where
// the axis's tick labels say its value lies.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "tests/batch/batch_program.h"

namespace trafo::batch::testing {
namespace {

// A labelled tick of the left axis: its height and the number it reads.
struct Tick {
  double y = 0;
  double value = 0;
};

// A mark of a design: its height and the value its tooltip names.
struct Mark {
  double y = 0;
  double value = 0;
  std::string cls;
};

class PlotChoice : public BatchProgram {
 protected:
  pugi::xml_document Chart(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--plot", "chart.svg", "-f", "csv", "-o", "rows.csv", "data.txt"});
    const ProgramRun run = Batch(all);
    EXPECT_EQ(run.status, 0) << run.err;
    pugi::xml_document document;
    const std::string svg = ReadFile(dir.Path("chart.svg"));
    EXPECT_TRUE(document.load_string(svg.c_str())) << svg;
    return document;
  }
  std::vector<std::vector<std::string>> Rows() {
    auto rows = ParseCsv(ReadFile(dir.Path("rows.csv")));
    rows.erase(rows.begin());
    return rows;
  }
};

std::string Texts(const pugi::xml_document& d) {
  std::string texts;
  for (const pugi::xpath_node& t : d.select_nodes("//text")) {
    texts += std::string(t.node().text().get()) + "\n";
  }
  return texts;
}

// The left axis's tick labels (right-aligned at the plot's left edge), 4 px below their lines.
std::vector<Tick> LeftTicks(const pugi::xml_document& d) {
  std::vector<Tick> ticks;
  for (const pugi::xpath_node& t : d.select_nodes("//text[@text-anchor='end']")) {
    ticks.push_back({t.node().attribute("y").as_double() - 4, std::stod(t.node().text().get())});
  }
  return ticks;
}

std::vector<Mark> Marks(const pugi::xml_document& d, const char* xpath) {
  std::vector<Mark> marks;
  for (const pugi::xpath_node& n : d.select_nodes(xpath)) {
    const std::string tip = n.node().child("title").text().get();
    const double y = n.node().attribute("cy").empty() ? n.node().attribute("y").as_double() + 3
                                                      : n.node().attribute("cy").as_double();
    marks.push_back({y, std::stod(tip.substr(tip.find("→ ") + std::string("→ ").size())),
                     n.node().attribute("class").value()});
  }
  return marks;
}

// The value at height y by the ticks, linear or logarithmic, times `unit` (the label's 10ⁿ).
double ValueAt(const std::vector<Tick>& ticks, double y, bool log, double unit = 1) {
  const Tick& a = ticks.front();
  const Tick& b = ticks.back();
  const double f = (y - a.y) / (b.y - a.y);
  if (log) return std::pow(10.0, std::log10(a.value) + f * std::log10(b.value / a.value)) * unit;
  return (a.value + f * (b.value - a.value)) * unit;
}

TEST_F(PlotChoice, TheQuantitiesChosenAreOnTheirAxesWhereTheTicksSay) {
  const pugi::xml_document d = Chart({"-t", "shell", "-c", "mass", "--sweep", "F=50:1000:8",
                                      "--voltages", "230:12", "--plot-y", "t_built,kpd_built"});
  const std::string texts = Texts(d);
  for (const char* words :
       {"Overheat as built, °C", "Efficiency as built, %", "shell t_built",
        "shell efficiency as built", "data.txt: t_built and kpd_built against F"}) {
    EXPECT_NE(texts.find(words), std::string::npos) << words << "\n" << texts;
  }
  const auto rows = Rows();
  const std::vector<Mark> circles = Marks(d, "//circle");
  ASSERT_EQ(circles.size(), rows.size());
  const std::vector<Tick> ticks = LeftTicks(d);
  ASSERT_GE(ticks.size(), 3u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double tBuilt = std::stod(rows[k][FieldIndex("t_built")]);
    EXPECT_NEAR(circles[k].value, tBuilt, std::fabs(tBuilt) * 1e-5) << k;
    // Half a pixel over the plot's 300 px of the ticks' span.
    EXPECT_NEAR(ValueAt(ticks, circles[k].y, false), tBuilt,
                (ticks.back().value - ticks.front().value) * 0.5 / 300)
        << k;
  }
  // kpd_built, a fraction, in per cent on the right.
  const std::vector<Mark> squares =
      Marks(d, "//rect[@class='kpd_built' or @class='kpd_built overheated']");
  ASSERT_EQ(squares.size(), rows.size());
  EXPECT_NEAR(squares[0].value, std::stod(rows[0][FieldIndex("kpd_built")]) * 100, 1e-3);
}

TEST_F(PlotChoice, ALogarithmicAxisPlacesEachDesignByTheLogarithmOfItsValue) {
  for (const std::vector<std::string>& args : {
           // pc grows with the frequency over more than a decade here.
           std::vector<std::string>{"-t", "shell", "-c", "mass", "--sweep", "F=50:2000:12",
                                    "--plot-y", "pc", "--plot-log"},
           // A front whose mass rises steeply towards the best efficiency.
           std::vector<std::string>{"-t", "shell,toroid", "-c", "mass", "--pareto", "kpd:8",
                                    "--plot-log"},
       }) {
    SCOPED_TRACE(args[5]);
    const pugi::xml_document d = Chart(args);
    const std::vector<Tick> ticks = LeftTicks(d);
    ASSERT_GE(ticks.size(), 3u);
    // The ticks rise by 1, 2, 5 steps or powers of ten, each label a round number.
    for (std::size_t k = 1; k < ticks.size(); ++k) {
      EXPECT_LT(ticks[k].y, ticks[k - 1].y);
      const double ratio = ticks[k].value / ticks[k - 1].value;
      EXPECT_TRUE(std::fabs(ratio - 10) < 1e-9 || std::fabs(ratio - 2) < 1e-9 ||
                  std::fabs(ratio - 2.5) < 1e-9 || std::fabs(ratio - 5) < 1e-9)
          << ticks[k - 1].value << " then " << ticks[k].value;
    }
    const std::vector<Mark> circles = Marks(d, "//circle");
    ASSERT_EQ(circles.size(), Rows().size());
    for (const Mark& c : circles) {
      // 0.01 px of rounding over 300 px of a few decades: far below 0.5 %.
      EXPECT_NEAR(ValueAt(ticks, c.y, true), c.value, c.value * 5e-3);
    }
  }
  // The tooltips are the rows' values: pc of each design in the sweep's order.
  const pugi::xml_document d = Chart(
      {"-t", "shell", "-c", "mass", "--sweep", "F=50:2000:12", "--plot-y", "pc", "--plot-log"});
  const auto rows = Rows();
  const std::vector<Mark> circles = Marks(d, "//circle");
  ASSERT_EQ(circles.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double pc = std::stod(rows[k][FieldIndex("pc")]);
    EXPECT_NEAR(circles[k].value, pc, pc * 1e-5) << k;
  }
}

// The labels under the plot: the numbers centred on the ticks across.
std::vector<std::pair<double, double>> AcrossTicks(const pugi::xml_document& d) {
  std::vector<std::pair<double, double>> ticks;
  for (const pugi::xpath_node& t : d.select_nodes("//text[@text-anchor='middle']")) {
    const std::string text = t.node().text().get();
    std::size_t used = 0;
    try {
      const double value = std::stod(text, &used);
      if (used == text.size()) ticks.push_back({t.node().attribute("x").as_double(), value});
    } catch (const std::exception&) {
      // an axis label or a title
    }
  }
  return ticks;
}

TEST_F(PlotChoice, ALogarithmicAxisAcrossTicksAtOneTwoFiveAndPlacesEachSweptValue) {
  // Pg from 5 to 1000 V·A: on a linear axis 5 to 50 V·A would crowd into the first 5 %.
  for (const std::vector<std::string>& given :
       {std::vector<std::string>{"--plot-log", "x"}, std::vector<std::string>{"--plot-log=x"},
        std::vector<std::string>{"--plot-log", "xy"}}) {
    SCOPED_TRACE(given.back());
    std::vector<std::string> args = {"-t",   "shell",   "-c",
                                     "mass", "--sweep", "Pg=5,10,20,50,100,200,500,1000"};
    args.insert(args.end(), given.begin(), given.end());
    const pugi::xml_document d = Chart(args);
    const auto ticks = AcrossTicks(d);
    std::vector<double> values;
    for (const auto& [x, v] : ticks) values.push_back(v);
    EXPECT_EQ(values, (std::vector<double>{5, 10, 20, 50, 100, 200, 500, 1000}));
    // Each design's circle stands above its tick: the ticks are the swept values here.
    const std::vector<Mark> circles = Marks(d, "//circle");
    ASSERT_EQ(circles.size(), ticks.size());
    std::vector<double> cx;
    for (const pugi::xpath_node& n : d.select_nodes("//circle")) {
      cx.push_back(n.node().attribute("cx").as_double());
    }
    for (std::size_t k = 0; k < cx.size(); ++k) EXPECT_NEAR(cx[k], ticks[k].first, 0.02) << k;
    // Equal ratios, equal distances: 5 to 50 takes a third of the width, as 100 to 1000 does.
    EXPECT_NEAR(ticks[3].first - ticks[0].first, ticks[7].first - ticks[4].first, 0.02);
    // Each design stands at its value by the left ticks, logarithmic too with xy.
    const std::vector<Tick> left = LeftTicks(d);
    ASSERT_GE(left.size(), 2u);
    // (The linear ticks count thousandths, 10⁻³ kg/(V·A); the logarithmic ones read plainly.)
    const bool logLeft = given.back() == "xy";
    for (const Mark& c : circles) {
      EXPECT_NEAR(ValueAt(left, c.y, logLeft, logLeft ? 1 : 1e-3), c.value, c.value * 5e-3);
    }
  }
  // --plot-log alone keeps the left axis logarithmic and the one across linear.
  const pugi::xml_document d = Chart(
      {"-t", "shell", "-c", "mass", "--sweep", "Pg=5,10,20,50,100,200,500,1000", "--plot-log"});
  const auto ticks = AcrossTicks(d);
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_NEAR(ticks[2].second - ticks[1].second, ticks[1].second - ticks[0].second, 1e-9);
  // A word that names no axes after it is a data file, as before.
  const ProgramRun run = Batch({"-t", "shell", "-c", "mass", "--sweep", "F=50,400", "--plot",
                                "x.svg", "--plot-log", "data.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  const ProgramRun wrong = Batch({"-t", "shell", "-c", "mass", "--sweep", "F=50,400", "--plot",
                                  "x.svg", "--plot-log=z", "data.txt"});
  EXPECT_EQ(wrong.status, 64);
  EXPECT_NE(wrong.err.find("--plot-log: 'z' is not x, y or xy"), std::string::npos) << wrong.err;
}

TEST_F(PlotChoice, ValuesNotAboveZeroAreLeftOffALogarithmicAxisWithANote) {
  // At 2000 Hz the shell-type design loses more than its power: a negative efficiency.
  const pugi::xml_document d = Chart(
      {"-t", "shell", "-c", "mass", "--sweep", "F=50:2000:40", "--plot-y", "kpd", "--plot-log"});
  const auto rows = Rows();
  long positive = 0;
  for (const auto& row : rows) positive += std::stod(row[FieldIndex("kpd")]) > 0;
  ASSERT_LT(positive, static_cast<long>(rows.size()));
  EXPECT_EQ(static_cast<long>(d.select_nodes("//circle").size()), positive);
  EXPECT_NE(Texts(d).find("shell: efficiency ≤ 0 for F = 2000 Hz, left off the logarithmic axis"),
            std::string::npos)
      << Texts(d);
}

TEST_F(PlotChoice, DesignsOverTMaxAsWoundAreMarkedAsTheModelsOnesAre) {
  const pugi::xml_document d = Chart(
      {"-t", "shell,toroid", "-c", "mass", "--sweep", "F=50:2000:12", "--voltages", "230:12"});
  const auto rows = Rows();
  long byModel = 0, overheated = 0;
  for (const auto& row : rows) {
    byModel += row[FieldIndex("t_met")] == "false";
    overheated += row[FieldIndex("t_met")] == "false" || row[FieldIndex("t_built_met")] == "false";
  }
  ASSERT_GT(overheated, byModel) << "some designs are over t_max only as wound";
  EXPECT_EQ(static_cast<long>(d.select_nodes("//circle[@class='criterion overheated']").size()),
            overheated);
  EXPECT_EQ(
      static_cast<long>(
          d.select_nodes("//*[contains(@class, 'efficiency') and contains(@class, 'overheated')]")
              .size()),
      overheated);
  EXPECT_NE(Texts(d).find("t or t_built exceeds t_max"), std::string::npos);
}

TEST_F(PlotChoice, TheVolumeReadsInOneUnitOnBothChartsAndTheTicksTellItsValues) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-t", "shell", "-c", "volume", "--sweep", "F=50:1000:6"},
        std::vector<std::string>{"-t", "shell", "-c", "volume", "--pareto", "kpd:5"},
        // Low frequencies, large volumes: once in dm³/(V·A) without a power of ten.
        std::vector<std::string>{"-t", "shell", "-c", "volume", "--sweep", "F=5:50:4"},
        // Volumes just under 0.001 dm³/(V·A): once in 10⁻⁶ dm³/(V·A).
        std::vector<std::string>{"-t", "shell", "-c", "volume", "--sweep", "j_hi=2:8:7"}}) {
    SCOPED_TRACE(args[5]);
    const pugi::xml_document d = Chart(args);
    EXPECT_NE(Texts(d).find("Specific volume Vmin, 10⁻³ dm³/(V·A)"), std::string::npos) << Texts(d);
    const std::vector<Tick> ticks = LeftTicks(d);
    const std::vector<Mark> circles = Marks(d, "//circle");
    ASSERT_EQ(circles.size(), Rows().size());
    // Each circle's value (its tooltip, the obj of its row) read back from the tick labels, which
    // count thousandths of a dm³.
    for (const Mark& c : circles) {
      EXPECT_NEAR(ValueAt(ticks, c.y, false, 1e-3), c.value, c.value * 0.01);
    }
  }
}

TEST_F(PlotChoice, NamesAChartCannotPlotAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      // text, not a number
      {{"--plot-y", "wire1"}, "--plot-y: 'wire1' is not a numeric field (known: Ko "},
      {{"--plot-y", "mass"}, "--plot-y: 'mass' is not a numeric field"},  // no such field
      {{"--plot-y", "t_built"}, "t_built is a figure of the windings: give --voltages U1:U2"},
      {{"--plot-y", "t,pk,pc"}, "--plot-y: two quantities at most"},  // two axes only
      {{"--plot-y", "t,t"}, "--plot-y: 't' given twice"},
      {{"--plot-y", ""}, "--plot-y: '' is not a numeric field"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-t",      "shell",    "-c",     "mass",
                                     "--sweep", "F=50,400", "--plot", "x.svg"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("data.txt");
    const ProgramRun run = Batch(args);
    EXPECT_EQ(run.status, 64) << c.args[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Without a chart the options have nothing to choose.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--plot-log"}, std::vector<std::string>{"--plot-y", "t"}}) {
    std::vector<std::string> all = {"-t", "shell", "-c", "mass", "data.txt"};
    all.insert(all.begin(), args.begin(), args.end());
    const ProgramRun run = Batch(all);
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find(args[0] + " needs --plot FILE.svg"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Files(), (std::set<std::string>{}));
}

}  // namespace
}  // namespace trafo::batch::testing
