// The escaper of the charts' SVG and the web page's HTML: the bytes each writes.
#include "text/markup_escape.h"

#include <gtest/gtest.h>

namespace trafo {
namespace {

TEST(MarkupEscaped, WritesTheMarkupCharactersAsEntitiesAndEachKindItsOwnRest) {
  const struct {
    std::string_view text;
    std::string_view svg, html;
    const char* reason;
  } rows[] = {
      {"", "", "", "nothing"},
      {"R&D <1> \"x\"", "R&amp;D &lt;1&gt; &quot;x&quot;", "R&amp;D &lt;1&gt; &quot;x&quot;",
       "the four characters of markup, in both"},
      {"&amp;", "&amp;amp;", "&amp;amp;", "an entity in the text is text, not an entity"},
      {"it's", "it's", "it&#39;s",
       "the apostrophe only in HTML, whose attributes may be quoted so"},
      {"a\tb", "a\tb", "a\tb", "a tab stays in both"},
      {"a\nb\rc\x01"
       "d\x1f",
       "abcd",
       "a\nb\rc\x01"
       "d\x1f",
       "SVG drops the other control characters, HTML keeps them"},
      {"\x7f", "\x7f", "\x7f", "DEL is no control character below 0x20: kept"},
      {"kg/(V\xc2\xb7"
       "A) \xce\xa9",
       "kg/(V\xc2\xb7"
       "A) \xce\xa9",
       "kg/(V\xc2\xb7"
       "A) \xce\xa9",
       "valid UTF-8 passes unchanged"},
      {"a\xff<", "a\xef\xbf\xbd&lt;", "a\xef\xbf\xbd&lt;",
       "a byte of no UTF-8 sequence becomes U+FFFD, and the rest is escaped as usual"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MarkupEscaped(row.text, Markup::kSvg), row.svg) << "SVG: " << row.reason;
    EXPECT_EQ(MarkupEscaped(row.text, Markup::kHtml), row.html) << "HTML: " << row.reason;
  }
}

}  // namespace
}  // namespace trafo
