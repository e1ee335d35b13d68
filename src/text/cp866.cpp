#include "text/cp866.h"

namespace trafo {

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t u = Cp866CodePoint(byte);
    if (u == 0 && byte != 0) {
      out += '?';
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace trafo
