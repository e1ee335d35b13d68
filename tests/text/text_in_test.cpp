#include <gtest/gtest.h>

#include <string>

#include "os/file_access.h"
#include "text/number_text.h"
#include "text/text_in.h"
#include "text/text_out.h"

namespace trafo {
namespace {

constexpr char kCtrlZ = 26;

// The three line ends that text files use; each ends one line.
struct LineEnd {
  const char* bytes;
  const char* name;
};
constexpr LineEnd kLineEnds[] = {{"\r\n", "CR LF"}, {"\n", "LF"}, {"\r", "CR"}};

std::string Lines(std::initializer_list<std::string> lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

TEST(TextIn, EveryLineEndEndsOneLineForNumbers) {
  for (const LineEnd& end : kLineEnds) {
    // A value, then a comment after a blank, as in a data file; an empty line before the last.
    TextIn in = TextInFromString(Lines({"1.5 comment", "-2 3", "", "4"}, end.bytes));
    EXPECT_EQ(ReadReal(in).value, 1.5) << end.name;
    DiscardLine(in);
    EXPECT_EQ(ReadReal(in).value, -2) << end.name;
    DiscardLine(in);  // the 3 goes with its line
    EXPECT_EQ(ReadReal(in).value, 4) << end.name;
    DiscardLine(in);
    EXPECT_EQ(ReadReal(in).value, 0) << end.name;
  }
}

TEST(TextIn, EveryLineEndEndsOneLineForText) {
  for (const LineEnd& end : kLineEnds) {
    TextIn in = TextInFromString(Lines({"first name", "", "second"}, end.bytes));
    EXPECT_EQ(ReadLine(in), "first name") << end.name;
    DiscardLine(in);
    EXPECT_EQ(ReadLine(in), "") << end.name;
    DiscardLine(in);
    EXPECT_EQ(ReadLine(in), "second") << end.name;
    DiscardLine(in);
    EXPECT_EQ(ReadLine(in), "") << end.name;
  }
}

TEST(TextIn, DiscardLineTakesCrLfAsOneLineEnd) {
  TextIn in = TextInFromString("a\r\n\r\nb");
  DiscardLine(in);  // "a" and its CR LF
  EXPECT_EQ(ReadAnswer(in), '\r');
  DiscardLine(in);  // the LF after the answer's CR
  EXPECT_EQ(ReadAnswer(in), 'b');
}

TEST(TextIn, DiscardLineAtTheEndDoesNothing) {
  TextIn in = TextInFromString("x");
  DiscardLine(in);
  DiscardLine(in);
  EXPECT_EQ(ReadAnswer(in), kCtrlZ);
}

TEST(TextIn, AnswersAsTheDialogueReadsThem) {
  // The console delivers every line with CR LF: answer, then the rest of its line discarded.
  struct Row {
    std::string text;
    std::string answers;
    const char* why;
  };
  const Row rows[] = {
      {"b\r\nmore text\r\n\r\n", "bm\r\x1A", "first byte of each line, CR for an empty line"},
      {"Yes\r\n", "Y\x1A\x1A", "the end of the data gives Ctrl-Z and stays"},
      {"\x1A"
       "b\r\n",
       "\x1A\x1A", "a Ctrl-Z is never taken"},
  };
  for (const Row& row : rows) {
    TextIn in = TextInFromString(row.text);
    std::string answers;
    for (std::size_t k = 0; k < row.answers.size(); ++k) {
      answers += ReadAnswer(in);
      DiscardLine(in);
    }
    EXPECT_EQ(answers, row.answers) << row.why;
  }
}

TEST(TextIn, ReadLineCountsCharactersNotBytes) {
  struct Row {
    std::string text;
    std::size_t limit;
    std::string line;
    std::string rest;  // what the next ReadLine gives
    const char* why;
  };
  const Row rows[] = {
      {"abcdef\r\n", 3, "abc", "def", "the rest stays for later"},
      {"abc\r\n", 3, "abc", "", "exactly the limit"},
      {"abc", 0, "", "abc", "limit 0"},
      {"ПриветМир\r\n", 6, "Привет", "Мир", "two-byte characters count once"},
      {"a€b", 2, "a€", "b", "a three-byte character is never split"},
      {"😀x", 1, "😀", "x", "a four-byte character"},
      {"\xFF\xFE", 1, "\xFF", "\xFE", "bytes that lead nothing count once each"},
      {"\x80\x80", 1, "\x80", "\x80", "stray continuation bytes count once each"},
      {"\xD0"
       "a",
       1, "\xD0", "a", "a lead byte without its continuation"},
      {"ab\x1A"
       "cd",
       10, "ab", "", "stops in front of a Ctrl-Z"},
      {std::string(300, 'n'), kNameLimit, std::string(255, 'n'), std::string(45, 'n'),
       "a name holds 255 characters"},
  };
  for (const Row& row : rows) {
    TextIn in = TextInFromString(row.text);
    EXPECT_EQ(ReadLine(in, row.limit), row.line) << row.why;
    EXPECT_EQ(ReadLine(in), row.rest) << row.why;
  }
}

TEST(TextIn, NoReadMovesPastCtrlZ) {
  TextIn in = TextInFromString("5\x1A\r\n7\r\n");
  EXPECT_EQ(ReadReal(in).value, 5);
  for (int round = 0; round < 2; ++round) {
    DiscardLine(in);
    EXPECT_EQ(ReadReal(in).value, 0);
    EXPECT_EQ(ReadLine(in), "");
    EXPECT_EQ(ReadAnswer(in), kCtrlZ);
  }
  EXPECT_EQ(in.pos, 1u);
}

}  // namespace
}  // namespace trafo
