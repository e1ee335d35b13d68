#include "text/charset.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <mutex>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include "support/stop.h"
#include "support/stop_context.h"

namespace trafo {
namespace {

// Upper case without '-' and '_', so that "utf8", "UTF-8" and "utf_8" compare equal.
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c != '-' && c != '_')
      folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return folded;
}

}  // namespace

std::string TerminalCharsetFor(std::string_view codeset) {
  const std::string folded = Folded(codeset);
  if (folded.empty() || folded == "ANSIX3.41968" || folded == "ASCII" || folded == "USASCII") {
    return "UTF-8";
  }
  return std::string(codeset);
}

std::string TerminalCharset() {
  static std::once_flag localeTaken;
  std::call_once(localeTaken, [] { std::setlocale(LC_CTYPE, ""); });
  return TerminalCharsetFor(nl_langinfo(CODESET));
}

bool IsUtf8Charset(std::string_view charset) {
  return Folded(charset) == "UTF8";
}

void IconvClose::operator()(void* descriptor) const {
  iconv_close(static_cast<iconv_t>(descriptor));
}

Cp866Conversion TryOpenCp866Conversion(const std::string& charset) {
  const iconv_t conversion = iconv_open(charset.c_str(), "CP866");
  if (conversion != reinterpret_cast<iconv_t>(-1)) return Cp866Conversion(conversion);
  int error = errno;
  if (error == EINVAL) {
    // Loading the converter needs a descriptor: if none can be had, that was the failure.
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0) {
      error = errno;
    } else {
      close(probe);
    }
  }
  errno = error;
  return {};
}

Cp866Conversion OpenCp866Conversion(const std::string& charset) {
  Cp866Conversion conversion = TryOpenCp866Conversion(charset);
  if (!conversion) {
    RaiseStopWith(errno, ContextAbout(StopTopic::kCharset, charset), Where::current());
  }
  return conversion;
}

std::string ConvertCp866(const Cp866Conversion& conversion, std::string_view cp866) {
  const auto cd = static_cast<iconv_t>(conversion.get());
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // from the initial shift state
  std::string out;
  char* in = const_cast<char*>(cp866.data());
  std::size_t inLeft = cp866.size();
  char buffer[256];
  for (;;) {
    char* next = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = inLeft > 0 ? iconv(cd, &in, &inLeft, &next, &room)
                                        : iconv(cd, nullptr, nullptr, &next, &room);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (done != static_cast<std::size_t>(-1)) {
      if (inLeft == 0 && next == buffer) return out;  // input used up and the state flushed
      continue;
    }
    if (error == E2BIG) continue;
    // EILSEQ: the target set lacks this character; EINVAL cannot occur for a one-byte source.
    out += '?';
    ++in;
    --inLeft;
  }
}

}  // namespace trafo
