// The page: the form with its values, and what the designs gave, as HTML made on the server (no
// resource from elsewhere; the charts inline SVG). An optional script of its own (/page.js)
// designs as the fields change; the page needs it for nothing else.
#pragma once

#include <string>
#include <string_view>

#include "web/form.h"
#include "web/form_run.h"

namespace trafo::web {

struct PageView {
  bool english = false;               // ?lang=en: English, the command line's names
  Form form;                          // the values the form shows
  std::string error;                  // a form that could not be designed, said above the results
  std::string notice;                 // a word on what was done ("data file loaded")
  const RunAnswer* answer = nullptr;  // the designs, when the form was designed
};

std::string PageHtml(const PageView& view);

// A page that says only why a request was refused (403, 413, 503 ...).
std::string RefusalHtml(int status, const std::string& message);

// The page's style sheet, served as /style.css.
std::string_view StyleSheet();

// Text made safe inside HTML (element content and quoted attributes).
std::string HtmlEscaped(std::string_view text);

// An attribute ` name="value"`, its value made safe.
std::string Attr(std::string_view name, std::string_view value);

}  // namespace trafo::web
