/*
 * Checks the text printed for a run-time stop and what a raised stop carries: the code, the line
 * of the RaiseStop call and a number that depends on the source file's base name.
 */
#include "support/stop.h"

#include <gtest/gtest.h>

namespace trafo {
namespace {

TEST(RuntimeStop, MessageHasThreeDigitCodeAndHexLocation) {
  EXPECT_EQ(StopMessage({106, 0x1A2B, 0x42}), "Runtime error 106 at 1A2B:0042.\r\n");
  EXPECT_EQ(StopMessage({2, 0x00FF, 0xBEEF}), "Runtime error 002 at 00FF:BEEF.\r\n");
}

TEST(RuntimeStop, CarriesCodeAndTheRaisingLine) {
  // RaiseStop has to stay two lines below this one, or the expected line is wrong.
  const int line = __LINE__ + 2;
  try {
    RaiseStop(200);
    FAIL() << "RaiseStop returned";
  } catch (const RuntimeStop& stop) {
    EXPECT_EQ(stop.code, 200);
    EXPECT_EQ(stop.line, line);
    EXPECT_EQ(stop.file, SourceFileNumber("stop_test.cpp"));
  }
}

TEST(RuntimeStop, FileNumberDependsOnlyOnTheBaseName) {
  EXPECT_EQ(SourceFileNumber("/a/b/real.h"), SourceFileNumber("real.h"));
  EXPECT_EQ(SourceFileNumber("/tmp/x/support/real.h"), SourceFileNumber("/home/y/real.h"));
  EXPECT_NE(SourceFileNumber("real.h"), SourceFileNumber("text_io.cpp"));
}

}  // namespace
}  // namespace trafo
