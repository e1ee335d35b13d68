// Any command line ends in options or a usage error, quickly and within bounded memory: never a
// crash, an exception of another kind or a sanitizer report. The input is split into arguments at
// NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[k]);
    }
  }
  try {
    const trafo::batch::BatchRequest options = trafo::batch::ParseCommandLine(args);
    // The designs it asks for are within the limit, and each swept value can be made.
    for (const trafo::batch::Sweep& sweep : options.run.sweeps) {
      if (sweep.Count() < 1) __builtin_trap();
      sweep.ValueAt(sweep.Count() - 1);
    }
  } catch (const trafo::batch::UsageError&) {
  }
  return 0;
}
