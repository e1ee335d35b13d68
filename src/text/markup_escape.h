// Text put into the markup that trafo writes, the SVG charts and the web page: element content
// and quoted attributes alike.
#pragma once

#include <string>
#include <string_view>

namespace trafo {

// SVG is XML, which allows no control character but tab, newline and carriage return and folds
// even those to blanks in a label: SVG text keeps the tab alone of the bytes below 0x20. HTML text
// keeps every byte and has the apostrophe escaped too, for an attribute quoted either way.
enum class Markup { kSvg, kHtml };

// The text as valid UTF-8 (ValidUtf8), with & < > " written as &amp; &lt; &gt; &quot;, for HTML
// ' as &#39;, and for SVG the control characters dropped.
std::string MarkupEscaped(std::string_view text, Markup markup);

}  // namespace trafo
