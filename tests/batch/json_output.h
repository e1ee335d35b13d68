// trafo-batch's JSON output read by a real JSON parser, for the tests that have one.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/batch/batch_process.h"

namespace trafo::batch::testing {

using Json = nlohmann::ordered_json;

// The JSON a run wrote; a failure and an array of one empty object where it does not parse, so
// that a test can go on to name what it misses.
inline Json JsonOf(const ProgramRun& run) {
  try {
    return Json::parse(run.out);
  } catch (const Json::parse_error& e) {
    ADD_FAILURE() << e.what() << "\n" << run.out;
    return Json::array({Json::object()});
  }
}

}  // namespace trafo::batch::testing
