// Reads a data file from arbitrary bytes: it fills the problem or stops with 106.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trafo::TextIn in =
      trafo::TextInFromString(std::string(reinterpret_cast<const char*>(data), size));
  trafo::Problem problem;
  try {
    trafo::ReadData(problem, in);
  } catch (const trafo::RuntimeStop& stop) {
    if (stop.code != trafo::kStopBadNumber) std::abort();
  }
  return 0;
}
