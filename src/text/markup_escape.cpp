#include "text/markup_escape.h"

#include "text/utf8.h"

namespace trafo {

std::string MarkupEscaped(std::string_view text, Markup markup) {
  const bool html = markup == Markup::kHtml;
  const std::string valid = ValidUtf8(text);
  std::string out;
  out.reserve(valid.size());
  for (const char c : valid) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += html ? "&#39;" : "'";
        break;
      default:
        if (html || static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

}  // namespace trafo
