#include "text/charset.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/stop.h"
#include "text/cp866.h"

namespace trafo {
namespace {

TEST(Charset, TheLocaleCodesetNamesTheTerminalSet) {
  const struct {
    const char* codeset;
    const char* charset;
    bool utf8;
    const char* reason;
  } rows[] = {
      {"ANSI_X3.4-1968", "UTF-8", true, "a C or POSIX locale: plain ASCII is taken as UTF-8"},
      {"US-ASCII", "UTF-8", true, "another name of plain ASCII"},
      {"", "UTF-8", true, "no codeset at all"},
      {"UTF-8", "UTF-8", true, "a UTF-8 locale"},
      {"utf8", "utf8", true, "UTF-8 under another spelling"},
      {"KOI8-R", "KOI8-R", false, "a single-byte Cyrillic set is kept"},
      {"CP1251", "CP1251", false, "so is Windows' Cyrillic set"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TerminalCharsetFor(row.codeset), row.charset) << row.reason;
    EXPECT_EQ(IsUtf8Charset(TerminalCharsetFor(row.codeset)), row.utf8) << row.reason;
  }
}

TEST(Charset, ConvertsCodePage866Texts) {
  const struct {
    const char* charset;
    std::string_view cp866;
    std::string expected;
    const char* reason;
  } rows[] = {
      {"UTF-8", "Данные записаны в файл"_cp866, "Данные записаны в файл", "a Russian message"},
      {"UTF-8", "Ёё x=1\r\n"_cp866, "Ёё x=1\r\n", "Ё, ASCII and line ends"},
      {"UTF-8", "\xc4\xb3", "─│", "box drawing of code page 866"},
      {"KOI8-R", "Жж Ёё"_cp866, "\xf6\xd6 \xb3\xa3", "the same letters in KOI8-R"},
      {"KOI8-R", "a\xf2z", "a?z", "a character KOI8-R lacks (Є) becomes '?'"},
      {"UTF-8", "", "", "nothing in, nothing out"},
  };
  for (const auto& row : rows) {
    const Cp866Conversion conversion = OpenCp866Conversion(row.charset);
    EXPECT_EQ(ConvertCp866(conversion, row.cp866), row.expected) << row.reason;
  }
}

TEST(Charset, LongTextsConvertWhole) {
  const Cp866Conversion conversion = OpenCp866Conversion("UTF-8");
  std::string cp866, utf8;
  for (int i = 0; i < 1000; ++i) {
    cp866 += "Жa"_cp866;
    utf8 += "Жa";
  }
  EXPECT_EQ(ConvertCp866(conversion, cp866), utf8);
}

// The program's own table of code page 866, used when the system's conversion cannot be had, and
// the compile-time texts agree with the system's conversion on every byte they map.
TEST(Charset, TheOwnCodePageTableAgreesWithTheSystem) {
  const Cp866Conversion conversion = OpenCp866Conversion("UTF-8");
  int mapped = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    if (Cp866CodePoint(static_cast<unsigned char>(byte)) == 0 && byte != 0) {
      EXPECT_EQ(Cp866ToUtf8(one), "?") << byte;
      continue;
    }
    ++mapped;
    EXPECT_EQ(Cp866ToUtf8(one), ConvertCp866(conversion, one)) << byte;
  }
  EXPECT_EQ(mapped, 128 + 66);  // ASCII and the Russian alphabet with Ё and ё
  EXPECT_EQ(Cp866ToUtf8("Ёж Я-я"_cp866), "Ёж Я-я");
}

TEST(Charset, AnUnknownSetIsTheRunTimeStop) {
  try {
    OpenCp866Conversion("NO-SUCH-CHARSET");
    FAIL() << "opened a conversion to an unknown set";
  } catch (const RuntimeStop& stop) {
    EXPECT_EQ(stop.code, EINVAL);
  }
}

}  // namespace
}  // namespace trafo
