// The text outputs of a run in one table: each format's name, the sink that writes it, and how a
// download carries it. trafo-batch's --format and --encoding, the page's download buttons and
// their answers are all made from it, so a format added here is offered everywhere.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "sinks/text_sinks.h"

namespace trafo::sinks {

struct OutputFormat {
  std::string_view name;        // the page's download action, and trafo-batch's --format ...
  std::string_view encodingOf;  // ... but for another format's encoding: --format report
                                // --encoding cp866 for report866
  std::string_view labelRu;     // the page's download button
  std::string_view labelEn;
  std::string_view mediaType;  // of a download
  std::string_view extension;  // after the data file's name in a download's name
  bool localeText;             // converted from code page 866 to the front-end's character set
  std::unique_ptr<run::Sink> (*make)(WriteText write, const LocaleText& locale);
};

// The formats, in the order the page offers them.
std::span<const OutputFormat> OutputFormats();

// The format of that name, or nullptr.
const OutputFormat* FindOutputFormat(std::string_view name);

}  // namespace trafo::sinks
