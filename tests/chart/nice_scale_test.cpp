// The scales of the charts: round ticks that cover the values, labelled with the step's decimals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/nice_scale.h"
#include "chart/quantity_axes.h"

namespace trafo::chart {
namespace {

TEST(NiceScale, CoversTheValuesWithRoundTicks) {
  struct Case {
    double min, max;
    double lo, hi, step;
    int exponent;
  };
  const Case cases[] = {
      {50, 2000, 0, 2000, 500, 0},
      {0.00112, 0.0143, 0, 0.015, 0.005, 0},
      {0.00112, 0.0079, 0, 0.008, 0.002, -3},
      {81.9, 95.5, 80, 100, 5, 0},
      {1.2e-6, 4.9e-6, 1e-6, 5e-6, 1e-6, -6},
      {400, 400, 380, 420, 10, 0},  // a single value gets a span around it
      {0, 0, -1, 1, 0.5, 0},
      {-3, 7, -4, 8, 2, 0},
      {2e5, 9e5, 2e5, 1e6, 2e5, 6},
      {2e4, 9e4, 2e4, 1e5, 2e4, 3},
  };
  for (const Case& c : cases) {
    const Scale s = NiceScale(c.min, c.max);
    SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
    EXPECT_NEAR(s.lo, c.lo, c.step * 1e-9);
    EXPECT_NEAR(s.hi, c.hi, c.step * 1e-9);
    EXPECT_NEAR(s.step, c.step, c.step * 1e-9);
    EXPECT_EQ(s.exponent, c.exponent);
  }
}

TEST(NiceScale, LabelsTicksWithTheDecimalsOfTheStep) {
  const Scale volume = NiceScale(1.2e-6, 4.9e-6);
  std::vector<std::string> labels;
  for (const double v : TickValues(volume)) labels.push_back(TickLabel(volume, v));
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(ExponentText(-6), " 10⁻⁶");

  const Scale around = NiceScale(-0.4, 0.3);
  labels.clear();
  for (const double v : TickValues(around)) labels.push_back(TickLabel(around, v));
  EXPECT_EQ(labels, (std::vector<std::string>{"-0.4", "-0.2", "0.0", "0.2", "0.4"}));
}

TEST(LogScale, EndsOnRoundValuesWithReadableTicks) {
  struct Case {
    double min, max;
    double lo, hi;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // two decades: 1, 2 and 5 times each power of ten
      {3.4, 120, 2, 200, {"2", "5", "10", "20", "50", "100", "200"}},
      {0.00112, 0.0143, 0.001, 0.02, {"0.001", "0.002", "0.005", "0.01", "0.02"}},
      // within a decade: the round values of a linear scale
      {1.1, 1.4, 1, 2, {"1", "1.2", "1.4", "1.6", "1.8", "2"}},
      // many decades: the powers of ten and the ends, large and small ones as powers
      {0.5, 1.5e5, 0.5, 2e5, {"0.5", "1", "10", "100", "1000", "10000", "10⁵", "2·10⁵"}},
      {2e-7, 3e-4, 2e-7, 5e-4, {"2·10⁻⁷", "10⁻⁶", "10⁻⁵", "10⁻⁴", "5·10⁻⁴"}},
      // more than eight decades: every second power, without the ends
      {1e-9, 1e3, 1e-9, 1e3, {"10⁻⁸", "10⁻⁶", "10⁻⁴", "0.01", "1", "100"}},
      {5, 5, 2, 10, {"2", "3", "4", "5", "6", "7", "8", "9", "10"}},  // one value: a step each side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
    const Scale s = LogScale(c.min, c.max);
    EXPECT_NEAR(s.lo, c.lo, c.lo * 1e-12);
    EXPECT_NEAR(s.hi, c.hi, c.hi * 1e-12);
    std::vector<std::string> labels;
    for (const double v : TickValues(s)) labels.push_back(TickLabel(s, v));
    EXPECT_EQ(labels, c.labels);
    EXPECT_NEAR(ScaleFraction(s, c.lo), 0, 1e-12);
    EXPECT_NEAR(ScaleFraction(s, c.hi), 1, 1e-12);
  }
  // Halfway up a scale of two decades lies the decade between them.
  EXPECT_NEAR(ScaleFraction(LogScale(1, 100), 10), 0.5, 1e-12);
  // The whole multiples between the labels are ticks of their own, unlabelled.
  // 3, 4, 6, 7, 8, 9, 30, 40, 60, 70, 80 and 90
  EXPECT_EQ(MinorTickValues(LogScale(3.4, 120)).size(), 12u);
  EXPECT_TRUE(MinorTickValues(NiceScale(0, 1)).empty());
}

TEST(LogScale, AnAxisAcrossLabelsOneTwoFiveOverThreeDecades) {
  struct Case {
    double min, max;
    int decadesOf125;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // a sweep of Pg from 5 to 1000 V·A: across the page, every 1, 2 and 5 times a power
      {5, 1000, 3, {"5", "10", "20", "50", "100", "200", "500", "1000"}},
      {1, 1000, 3, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
      // up the page the same span keeps to the powers of ten and the ends
      {5, 1000, 2, {"5", "10", "100", "1000"}},
      // beyond three decades across: the powers and the ends again
      {5, 2e4, 3, {"5", "10", "100", "1000", "10000", "20000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
    Scale s = LogScale(c.min, c.max);
    s.decadesOf125 = c.decadesOf125;
    std::vector<std::string> labels;
    for (const double v : TickValues(s)) labels.push_back(TickLabel(s, v));
    EXPECT_EQ(labels, c.labels);
  }
  // An axis's scale across the page takes the wider labelling.
  QuantityAxis across;
  across.log = true;
  ValueRange range;
  range.Add(5);
  range.Add(1000);
  EXPECT_EQ(AxisScale(across, range, 8, true).decadesOf125, 3);
  EXPECT_EQ(AxisScale(across, range).decadesOf125, 2);
}

}  // namespace
}  // namespace trafo::chart
