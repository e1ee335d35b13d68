// Execute's one loop: the cases of a run come to the sink in the plan's order whatever the number
// of threads, nothing comes after the run is cancelled, and a data file that stops stops each of
// its designs while the other problems are designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "run/check.h"
#include "run/execute.h"
#include "samples/sample_problems.h"
#include "tests/run/recording_sink.h"
#include "tests/run/run_fixtures.h"
#include "tests/testing/temp_dir.h"

namespace trafo::run::testing {
namespace {

using trafo::testing::TempDir;
using trafo::testing::WriteFile;

std::vector<long long> UpTo(long long count) {
  std::vector<long long> indices(static_cast<std::size_t>(count));
  std::iota(indices.begin(), indices.end(), 0LL);
  return indices;
}

long long Lines(const std::string& text) {
  return static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
}

// 32 designs: the data file and a toroid's problem given by value, each as both types, along two
// sweeps (F slowest, then R).
const std::vector<double> kF = {50, 400, 1000, 5000};
const std::vector<double> kR = {1, 1.2};

Run SweepRun(int jobs) {
  run::Run run = OneDesign();
  run.problems = {{SampleDataFile(), std::nullopt},
                  {"toroid", samples::SampleProblem(TransformerType::kToroidal)}};
  run.types = {TransformerType::kShell, TransformerType::kToroidal};
  run.sweeps = {Swept("F", kF), Swept("R", kR)};
  run.jobs = jobs;
  return run;
}

TEST(ExecuteOrder, EveryNumberOfJobsDeliversThePlanInOrderWithTheSameCsv) {
  std::optional<std::string> firstCsv;
  for (const int jobs : {1, 3, 8}) {
    SCOPED_TRACE(jobs);
    const run::Run run = SweepRun(jobs);
    ASSERT_TRUE(Check(run).empty());
    RecordingSink sink;
    const CancelToken token;
    const Summary summary = Execute(run, sink, token);

    EXPECT_EQ(sink.planned, 32);
    EXPECT_EQ(sink.indices, UpTo(32));
    EXPECT_EQ(summary.cases, 32);
    EXPECT_EQ(summary.rows, 32);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(sink.begun, 1);
    EXPECT_EQ(sink.ended, 1);
    EXPECT_FALSE(sink.tookAfterEnd);
    EXPECT_EQ(Lines(sink.csv), 33);  // the header and a row a design

    // Each case is the plan's: the problem slowest, then the type, then F, then R.
    long long stopped = 0;
    for (std::size_t i = 0; i < sink.cases.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(sink.cases[i].outcomes.size(), 1u);
      const Outcome& row = sink.cases[i].outcomes[0];
      EXPECT_EQ(row.c.index, static_cast<long long>(i));
      EXPECT_EQ(row.c.data->name, run.problems[i / 16].name);
      EXPECT_EQ(row.c.problem.type, run.types[(i / 8) % 2]);
      ASSERT_EQ(row.c.swept.size(), 2u);
      EXPECT_EQ(row.c.swept[0].value, kF[(i / 2) % 4]);
      EXPECT_EQ(row.c.swept[1].value, kR[i % 2]);
      EXPECT_EQ(row.c.problem.params.F.value, kF[(i / 2) % 4]);
      EXPECT_EQ(row.design.has_value(), !row.stop.has_value());
      if (row.stop) ++stopped;
    }
    EXPECT_EQ(summary.stopped, stopped);
    EXPECT_LT(stopped, 32);  // designs to compare, not only stops

    if (!firstCsv) firstCsv = sink.csv;
    EXPECT_EQ(sink.csv, *firstCsv);  // byte for byte
  }
}

// The sink cancels the run's token once it holds k cases (0: before the first).
TEST(ExecuteCancel, NoCaseIsDeliveredAfterTheSinkCancels) {
  RecordingSink whole;
  const Summary all = Execute(SweepRun(8), whole, CancelToken{});
  ASSERT_EQ(all.cases, 32);

  for (const int jobs : {1, 4}) {
    for (const long long k : {0LL, 1LL, 7LL, 31LL}) {
      SCOPED_TRACE(::testing::Message() << jobs << " jobs, cancelled after " << k);
      const run::Run run = SweepRun(jobs);
      CancelToken token;
      RecordingSink sink(token, k);
      const Summary summary = Execute(run, sink, token);
      EXPECT_TRUE(summary.cancelled);
      EXPECT_EQ(summary.cases, k);
      EXPECT_EQ(summary.rows, k);
      EXPECT_EQ(sink.indices, UpTo(k));
      EXPECT_FALSE(sink.tookAfterCancel);
      EXPECT_EQ(sink.ended, 1);  // told of the end after a cancel too
      // What was delivered is what the whole run delivers first.
      EXPECT_EQ(sink.csv, whole.csv.substr(0, sink.csv.size()));
      EXPECT_EQ(Lines(sink.csv), 1 + k);
    }
  }
}

// The rows of each design of a run with a given problem, a data file missing, one unreadable and
// the sample data file, by both criteria.
TEST(ExecuteDataFiles, AFileThatStopsStopsEachOfItsDesignsAndTheOthersGoOn) {
  const TempDir dir;
  WriteFile(dir.Path("bad.txt"), "0.3\r\nnot-a-number\r\n");
  const std::string missing = dir.Path("missing.txt");
  const std::string bad = dir.Path("bad.txt");
  struct Order {
    std::vector<std::string> files;  // between the given problem and the sample data file
    std::vector<int> stops;          // of each file's designs; 0: designed
    int firstStop;
  };
  const Order orders[] = {
      {{missing, bad}, {0, ENOENT, 106, 0}, ENOENT},
      {{bad, missing}, {0, 106, ENOENT, 0}, 106},
  };
  for (const Order& order : orders) {
    for (const int jobs : {1, 4}) {
      SCOPED_TRACE(::testing::Message() << order.files[0] << ", " << jobs << " jobs");
      run::Run run = OneDesign();
      for (const std::string& file : order.files) run.problems.push_back({file, std::nullopt});
      run.problems.push_back({SampleDataFile(), std::nullopt});
      run.criteria = {Criterion::kMass, Criterion::kVolume};
      run.jobs = jobs;
      ASSERT_TRUE(Check(run).empty());
      RecordingSink sink;
      const Summary summary = Execute(run, sink, CancelToken{});

      ASSERT_EQ(sink.cases.size(), 8u);
      for (std::size_t i = 0; i < sink.cases.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sink.cases[i].outcomes.size(), 1u);
        const Outcome& row = sink.cases[i].outcomes[0];
        const int stop = order.stops[i / 2];
        EXPECT_EQ(row.stop ? row.stop->code : 0, stop);
        EXPECT_EQ(row.design.has_value(), stop == 0);
      }
      EXPECT_EQ(summary.rows, 8);
      EXPECT_EQ(summary.stopped, 4);
      ASSERT_TRUE(summary.firstStop.has_value());
      EXPECT_EQ(summary.firstStop->code, order.firstStop);
      EXPECT_FALSE(summary.cancelled);
    }
  }
}

}  // namespace
}  // namespace trafo::run::testing
