// Input that brings no number within the blank limit ends with 106 instead of being read for ever.
#include <gtest/gtest.h>

#include <string>

#include "tests/testing/stop_code.h"
#include "text/text_in.h"

namespace trafo {
namespace {

TEST(BlankLimit, StopsInputWithoutANumberAfterTheLimit) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  TextIn within = TextInFromString(std::string(kLimit, '\n') + "5");
  within.blankLimit = kLimit;
  EXPECT_EQ(ReadReal(within).value, 5);
  TextIn beyond = TextInFromString(std::string(kLimit + 1, '\0') + "5");
  beyond.blankLimit = kLimit;
  EXPECT_EQ(StopCode([&] { ReadReal(beyond); }), kStopBadNumber);
  TextIn unlimited = TextInFromString(std::string(kLimit + 1, ' ') + "5");
  EXPECT_EQ(ReadReal(unlimited).value, 5) << "trafo's own reading has no limit";
}

}  // namespace
}  // namespace trafo
