// The README's sample session, typed into the program, gives the README's report to the byte.
//
// The README is the one source of both: its session (the block after the marker
// "<!-- golden-test: session -->") is the screen as a person sees it, the program's texts and what
// was typed, without the colour and screen-clearing sequences; what the person typed is what the
// screen shows that the program did not write. Its report (after "<!-- golden-test: report -->")
// is the report file's text in UTF-8, which the file holds in code page 866 with CR LF.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/pty_session.h"
#include "tests/testing/readme.h"

namespace trafo::testing {
namespace {

// The screen as a person reads it: no control sequences, no carriage returns.
std::string Readable(const std::string& screen) {
  std::string text;
  for (std::size_t k = 0; k < screen.size(); ++k) {
    const char c = screen[k];
    if (c == '\x1b' && k + 1 < screen.size() && screen[k + 1] == '[') {
      k += 2;
      while (k < screen.size() && !(screen[k] >= '@' && screen[k] <= '~')) ++k;
      continue;
    }
    if (c != '\r') text += c;
  }
  return text;
}

std::string Utf8ToCp866(const std::string& utf8) {
  iconv_t cd = iconv_open("CP866", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP866 in iconv");
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not CP866 text: " + utf8);
  out.resize(out.size() - outLeft);
  return out;
}

// The report file as the README shows it: each line in code page 866, ending in CR LF.
std::string ReportFileOf(const std::string& utf8Lines) {
  std::string file;
  std::size_t from = 0;
  for (std::size_t at; (at = utf8Lines.find('\n', from)) != std::string::npos; from = at + 1) {
    file += Utf8ToCp866(utf8Lines.substr(from, at - from)) + "\r\n";
  }
  return file;
}

TEST(ReadmeSession, TypedIntoTheProgramGivesTheReadmesReport) {
  if (const std::string why = PseudoTerminalsMissing(); !why.empty()) GTEST_SKIP() << why;
  const std::string readme = ReadmeText();
  const std::string expected = FencedBlockAfter(readme, "<!-- golden-test: session -->");
  const std::string report = FencedBlockAfter(readme, "<!-- golden-test: report -->");
  ASSERT_FALSE(expected.empty()) << "README.md has no marked session";
  ASSERT_FALSE(report.empty()) << "README.md has no marked report";

  const TempDir dir;
  PtySession session = StartTrafo({dir.path(), "", false});
  std::vector<std::string> typed;
  std::size_t consumed = 0;  // the part of the expected screen that has been matched
  std::string shown;
  for (;;) {
    // The console is in a key mode only while it waits for input, after it wrote all it had to.
    ASSERT_TRUE(WaitUntil([&] { return InKeyMode(session.slave); }, milliseconds(10000)))
        << "the program does not wait for input; screen:\n"
        << Readable(session.screen);
    Pause(session, 50);  // what is still on its way through the pseudo-terminal
    shown = Readable(session.screen);
    ASSERT_EQ(shown, expected.substr(0, shown.size()))
        << "the program's screen departs from the README's session";
    ASSERT_GT(shown.size(), consumed) << "the program waits without having written anything";
    if (shown.size() == expected.size()) break;  // the last wait: for any key
    const std::size_t end = expected.find('\n', shown.size());
    ASSERT_NE(end, std::string::npos);
    typed.push_back(expected.substr(shown.size(), end - shown.size()));
    Type(session, typed.back() + "\r");
    consumed = end + 1;
    // The echo of the line, and the next screen, before the next wait counts.
    ASSERT_TRUE(WaitUntil(
        [&] {
          Collect(session);
          return Readable(session.screen).size() > consumed;
        },
        milliseconds(10000)))
        << "no answer to \"" << typed.back() << "\"; screen:\n"
        << Readable(session.screen);
  }
  Type(session, "\r");
  ASSERT_EQ(WaitExit(session), 0) << Readable(session.screen);
  ASSERT_FALSE(typed.empty());
  // The last answer is the report file's name.
  EXPECT_EQ(ReadFile(dir.Path(typed.back())), ReportFileOf(report));
  Close(session);
}

}  // namespace
}  // namespace trafo::testing
