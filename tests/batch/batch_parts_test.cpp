// The parts of trafo-batch whose rules a user sees: sweep values and the escapes of JSON.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/command_line.h"
#include "run/ordered_runner.h"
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

TEST(RunInOrder, DeliversInOrderWithABoundedNumberInFlight) {
  for (const int jobs : {1, 3, 8}) {
    SCOPED_TRACE(jobs);
    std::atomic<long long> computed{0};
    long long delivered = 0, mostInFlight = 0;
    std::vector<long long> order;
    RunInOrder<long long>(
        500, jobs,
        [&](long long i) {
          // Uneven times, so that later items often finish first.
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          ++computed;
          return i;
        },
        [&](long long i) {
          order.push_back(i);
          ++delivered;
          mostInFlight = std::max(mostInFlight, computed.load() - delivered);
        });
    ASSERT_EQ(order.size(), 500u);
    for (long long i = 0; i < 500; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_LE(mostInFlight, 4 * jobs);  // memory does not grow with the items
  }
}

TEST(RunInOrder, RaisesAFailureWhenItsTurnComes) {
  std::vector<int> delivered;
  EXPECT_THROW(RunInOrder<int>(
                   100, 4,
                   [](long long i) {
                     if (i == 42) throw std::runtime_error("item 42");
                     return static_cast<int>(i);
                   },
                   [&](int i) { delivered.push_back(i); }),
               std::runtime_error);
  EXPECT_EQ(delivered.size(), 42u);
}

}  // namespace
}  // namespace trafo::batch
