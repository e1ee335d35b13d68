// Reads numbers from arbitrary bytes until the data end: each read gives a value within the range
// of Real or stops with 106.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os/file_access.h"
#include "text/number_text.h"
#include "text/text_in.h"
#include "text/text_out.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trafo::TextIn in =
      trafo::TextInFromString(std::string(reinterpret_cast<const char*>(data), size));
  try {
    // Every read takes at least one byte or meets the end, so size + 1 reads reach it.
    for (std::size_t i = 0; i <= size; ++i) {
      const trafo::Real value = trafo::ReadReal(in);
      if (std::abs(value.value) > trafo::kMaxReal) std::abort();
      if (value.value != 0 && std::abs(value.value) < trafo::kMinReal) std::abort();
    }
  } catch (const trafo::RuntimeStop& stop) {
    if (stop.code != trafo::kStopBadNumber) std::abort();
  }
  return 0;
}
