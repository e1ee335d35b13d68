// A break ends the design itself: a search over a box so wide that it runs for minutes ends at
// once on Ctrl-C, SIGINT or the terminal going away, with 255 and the terminal restored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/app/sample_data.h"

namespace trafo::testing {
namespace {

// The sample data with z searched up to 1e9: the pattern search, stepping by 1 at first, takes
// minutes to cross it.
std::string WideBoxData() {
  std::string data = kSampleData;
  const std::string last = " 5.0000000000E-01 4.0000000000E+00";
  data.replace(data.rfind(last), last.size(), " 5.0000000000E-01 1.0000000000E+09");
  return data;
}

TEST(Break, EndsALongDesignAtOnce) {
  if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  const std::pair<const char*, BreakBy> rows[] = {{"Ctrl-C", BreakBy::kCtrlC},
                                                  {"SIGINT", BreakBy::kSigint},
                                                  {"the terminal closed", BreakBy::kHangUp}};
  for (const auto& [what, how] : rows) {
    SCOPED_TRACE(what);
    TempDir dir;
    WriteFile(dir.Path("wide.txt"), WideBoxData());
    PtySession s = StartTrafo({dir.path(), "", false});
    ASSERT_TRUE(Answer(s, {{"(введите T)", "b\r"},
                           {"(введите V)", "m\r"},
                           {"(Y/N)?", "y\r"},
                           {"Введите имя входного файла? ", "wide.txt\r"},
                           {"Введите имя выходного файла? ", "report.txt\r"}}))
        << s.screen;
    // The report is created just before the design begins.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir.Path("report.txt")); },
                          milliseconds(10000)));
    SendBreak(s, how);
    // 5 s bounds a hang; the design itself ends within a few of its explorations.
    ExpectEndedByBreak(s, how);
    Close(s);
  }
}

}  // namespace
}  // namespace trafo::testing
