// Runs trafo-batch as a user would, in a folder of its own, and collects what it writes.
#pragma once

#include <string>
#include <vector>

#include "tests/testing/temp_dir.h"

namespace trafo::batch::testing {

using trafo::testing::TempDir;

struct ProgramRun {
  int status = -1;  // the exit status, 128 + the signal for a killed program
  std::string out;
  std::string err;
};

// trafo-batch with `args`, in `dir` as working folder, `input` on its standard input, LC_ALL set
// to `locale`.
ProgramRun RunBatch(const TempDir& dir, const std::vector<std::string>& args,
                    const std::string& input = "", const std::string& locale = "C.UTF-8");

// The lines of a text that ends each line in `end`.
std::vector<std::string> SplitLines(const std::string& text, const std::string& end);

// The fields of a CSV table (RFC 4180), row by row.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

}  // namespace trafo::batch::testing
