// RunInOrder, the engine's ordered parallel runner: items come out in their order with a bounded
// number in flight, and a failure is raised when its item's turn comes.
#include "run/ordered_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace trafo::run {
namespace {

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
}  // namespace trafo::run
