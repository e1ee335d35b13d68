// The parts of trafo-batch whose rules a user sees: sweep values and the escapes of JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "sinks/table_text.h"

namespace trafo::batch {
namespace {

std::vector<double> SweepValues(const std::string& name, const std::string& text) {
  const Sweep sweep = ReadSweep(name, text);
  std::vector<double> values;
  for (long long k = 0; k < sweep.Count(); ++k) values.push_back(sweep.ValueAt(k));
  return values;
}

TEST(SweepValues, IncludeBothEndsEvenlySpaced) {
  EXPECT_EQ(SweepValues("F", "50:400:8"),
            (std::vector<double>{50, 100, 150, 200, 250, 300, 350, 400}));
  // The upper end is the value given, not a sum of steps.
  const std::vector<double> tenths = SweepValues("B1", "0.1:0.7:7");
  ASSERT_EQ(tenths.size(), 7u);
  EXPECT_EQ(tenths.front(), 0.1);
  EXPECT_EQ(tenths.back(), 0.7);
  for (std::size_t k = 1; k < tenths.size(); ++k)
    EXPECT_NEAR(tenths[k] - tenths[k - 1], 0.1, 1e-15);
  EXPECT_EQ(SweepValues("F", "400:50:2"), (std::vector<double>{400, 50}));
  EXPECT_EQ(SweepValues("F", "5:5:1"), (std::vector<double>{5}));
  EXPECT_EQ(SweepValues("R", "1.5,0.5,1e1"), (std::vector<double>{1.5, 0.5, 10}));
}

TEST(Json, StringsEscapeWhatJsonForbidsAndMendBrokenUtf8) {
  EXPECT_EQ(sinks::JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(sinks::JsonString("tab\there\r\n"), "\"tab\\u0009here\\u000d\\u000a\"");
  EXPECT_EQ(sinks::JsonString("Трансформатор.txt"), "\"Трансформатор.txt\"");
  // A file name in code page 866 is not UTF-8: its bytes become replacement characters.
  EXPECT_EQ(sinks::JsonString("\x92\xe0.txt"), "\"\\ufffd\\ufffd.txt\"");
  EXPECT_EQ(sinks::JsonString("\xed\xa0\x80"), "\"\\ufffd\\ufffd\\ufffd\"");  // a surrogate
}

}  // namespace
}  // namespace trafo::batch
