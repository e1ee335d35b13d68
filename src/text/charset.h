// The terminal's character set and the conversion of code page 866 texts into it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace trafo {

// The iconv name of the set that a locale's LC_CTYPE codeset stands for. A C or POSIX locale
// names plain ASCII, which is taken as UTF-8, as current terminals are.
std::string TerminalCharsetFor(std::string_view codeset);
// The set of this process's terminal: the environment's LC_CTYPE, taken up once.
std::string TerminalCharset();
bool IsUtf8Charset(std::string_view charset);

// An iconv descriptor from code page 866 to a character set, closed when it goes; empty for none.
struct IconvClose {
  void operator()(void* descriptor) const;
};
using Cp866Conversion = std::unique_ptr<void, IconvClose>;

// The conversion from code page 866 to `charset`; a failure is the run-time stop with the
// system's error number. iconv reports every failure to load a converter as EINVAL: when it was
// for want of a descriptor, the stop carries that error (EMFILE, ENFILE) instead.
Cp866Conversion OpenCp866Conversion(const std::string& charset);
// The same, empty for a failure, which leaves errno set as the stop would carry it.
Cp866Conversion TryOpenCp866Conversion(const std::string& charset);
// The text in the target set; a character that the set lacks comes out as '?'.
std::string ConvertCp866(const Cp866Conversion& conversion, std::string_view cp866);

}  // namespace trafo
