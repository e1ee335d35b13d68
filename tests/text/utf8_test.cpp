// The one UTF-8 decoder: which bytes form a character, how typed text is counted, and what
// becomes U+FFFD in texts that must be UTF-8.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace trafo {
namespace {

TEST(Utf8, WellFormedSequencesOnly) {
  const struct {
    std::string bytes;
    std::size_t length;  // of the sequence at the start; 0 for none
    const char* reason;
  } rows[] = {
      {"a", 1, "ASCII"},
      {"\xD0\x96", 2, "Ж"},
      {"\xE2\x82\xAC", 3, "€"},
      {"\xF0\x9F\x98\x80", 4, "an emoji beyond the Basic Multilingual Plane"},
      {"\xC0\xAF", 0, "an overlong form of '/'"},
      {"\xE0\x80\xAF", 0, "an overlong three-byte form"},
      {"\xED\xA0\x80", 0, "a surrogate"},
      {"\xF4\x90\x80\x80", 0, "beyond U+10FFFF"},
      {"\xF5\x80\x80\x80", 0, "a lead byte beyond U+10FFFF"},
      {"\x80", 0, "a lone continuation byte"},
      {"\xD0", 0, "a sequence cut short by the end"},
      {"\xE2\x82"
       "a",
       0, "a sequence cut short by ASCII"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Utf8SequenceAt(row.bytes, 0), row.length) << row.reason;
    if (row.length == row.bytes.size()) {
      std::string again;
      AppendUtf8(again, Utf8CodePoint(row.bytes));
      EXPECT_EQ(again, row.bytes) << row.reason;
    }
  }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(ValidUtf8("Жa\xFF"
                      "b\xD0"),
            "Жa\uFFFDb\uFFFD");
  EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(ValidUtf8(""), "");
}

TEST(Utf8, TypedTextCountsEachCharacterOnce) {
  const auto count = [](std::string_view text, bool utf8) {
    Utf8Counter counter{.utf8 = utf8};
    int characters = 0;
    for (const char c : text) characters += StartsCharacter(counter, static_cast<unsigned char>(c));
    return characters;
  };
  EXPECT_EQ(count("Жук €", true), 5);
  EXPECT_EQ(count("Жук €", false), 10);
  EXPECT_EQ(count("\x80\x80"
                  "a",
                  true),
            3)
      << "stray continuation bytes count one each";
  EXPECT_EQ(count("\xC0\x80", true), 2) << "an overlong lead opens no character";
}

}  // namespace
}  // namespace trafo
