// The fixture of the tests that run trafo-batch: a folder of its own holding the sample data
// file, the program run in it, and the fields of its CSV and JSON rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/sample_data.h"
#include "tests/batch/batch_process.h"

namespace trafo::batch::testing {

using trafo::testing::kSampleData;
using trafo::testing::ReadFile;
using trafo::testing::WriteFile;

// The fields of a CSV row and a JSON object, in order, as users' scripts address them.
// A block of fields a line, as they were added.
// clang-format off
inline const std::vector<std::string> kFields = {
    "file", "type", "criterion",   "search",     "Ko",        "Kc",   "Kf",   "R",
    "Pg",   "B1",   "AF",          "Fn",         "Fv",        "GMH",  "GMK",  "gc_density",
    "F1",   "P1",   "alpha",       "gk_density", "t_max",     "F",    "b_lo", "b_hi",
    "j_lo", "j_hi", "x_lo",        "x_hi",       "y_lo",      "y_hi", "z_lo", "z_hi",
    "stop", "b",    "j",           "x",          "y",         "z",    "t",    "obj",
    "am",   "bm",   "cok",         "kpd",        "s",         "pc",   "pk",   "lw",
    "gk",   "gc",   "evaluations", "t_met",      "on_bounds", "notes",
    // The windings, with voltages given.
    "U1", "U2", "e", "N1", "N2", "I1", "I2", "d1_bare", "d2_bare", "wire1", "wire2", "J1", "J2", "R1", "R2",
    "pk_built", "gk_built", "t_built", "kpd_built", "regulation", "fill_built", "t_built_met",
    "fits",
    // The requirements and trade-off fronts.
    "constraints", "constraints_met", "front",
    // Added since, at the end so that a column keeps its place. A catalogue run's core.
    "core", "outer_length", "outer_height", "outer_depth", "wound_od", "wound_id", "wound_height",
    "mass_built", "core_holds", "core_fails",
    // How the windings go into their window.
    "d1_overall", "d2_overall", "turns_per_layer1", "turns_per_layer2", "layers1", "layers2",
    "build", "window_build", "hole_left", "surface_built",
    "U2_load", "wire1_d", "wire1_n", "wire2_d", "wire2_n",
    // Whether the secondary gives U2 within 10 %.
    "U2_met", "pk_share", "U2_open", "U2_open_rise", "I_fe", "I_mu", "I0", "S0", "I0_share",
    "b_high", "I0_high", "I_inrush", "I_inrush_share", "regulation_worst", "window_share1",
    "window_share2", "VA", "load", "form_factor", "I_peak", "ripple", "conduction_angle",
    "capacitor", "U2_rms"};
// clang-format on

inline std::size_t FieldIndex(const std::string& name) {
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (kFields[k] == name) return k;
  }
  throw std::logic_error("no field " + name);
}

class BatchProgram : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir.Path("data.txt"), kSampleData); }

  ProgramRun Batch(const std::vector<std::string>& args, const std::string& input = "") {
    return RunBatch(dir, args, input);
  }
  // The rows of a CSV run below its header, which must be the field list.
  std::vector<std::vector<std::string>> CsvRows(const std::vector<std::string>& args,
                                                int status = 0) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), {"-f", "csv"});
    const ProgramRun run = Batch(all);
    EXPECT_EQ(run.status, status) << run.err;
    std::vector<std::vector<std::string>> rows = ParseCsv(run.out);
    if (rows.empty()) {
      ADD_FAILURE() << "no header";
      return rows;
    }
    EXPECT_EQ(rows[0], kFields);
    rows.erase(rows.begin());
    for (const auto& row : rows) EXPECT_EQ(row.size(), kFields.size());
    return rows;
  }
  // The files in the test's folder, besides the data file.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name != "data.txt") names.insert(name);
    }
    return names;
  }

  TempDir dir;
};

}  // namespace trafo::batch::testing
