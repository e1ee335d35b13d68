// The objective as the program's searches run it: the same values, record and design as the
// checked Objective, and the checked model wherever the proof does not reach.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "model/models.h"
#include "optim/multi_start.h"
#include "optim/optim.h"
#include "tests/optim/problems.h"

namespace trafo {
namespace {

std::uint64_t Bits(Real r) {
  return std::bit_cast<std::uint64_t>(r.value);
}

struct Evaluation {
  Values v;
  std::uint64_t value;
  friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

// Any objective of the run, keeping every point and the bits of every value, in order.
template <class RunObjective>
struct Watched {
  RunObjective objective;
  std::vector<Evaluation> evaluations;

  Real operator()(RunState& run, DesignVector v) {
    const Real value = objective(run, v);
    evaluations.push_back({ValuesOf(v), Bits(value)});
    return value;
  }
};

void ExpectSameRun(const RunState& got, const RunState& expected, const char* what) {
  EXPECT_EQ(ValuesOf(got.Xbest), ValuesOf(expected.Xbest)) << what;
  EXPECT_EQ(Bits(got.bestObj), Bits(expected.bestObj)) << what;
  EXPECT_EQ(ValuesOf(got.best.bestX), ValuesOf(expected.best.bestX)) << what;
  EXPECT_EQ(Bits(got.best.bestPen), Bits(expected.best.bestPen)) << what;
  EXPECT_EQ(ValuesOf(got.Xstart), ValuesOf(expected.Xstart)) << what;
  EXPECT_EQ(got.q, expected.q) << what;
}

TEST(SearchObjective, DesignsExactlyAsTheCheckedObjective) {
  const struct {
    TransformerType type;
    Criterion criterion;
    bool proven;  // the searches ran on the unchecked model
    const char* reason;
  } rows[] = {
      {TransformerType::kShell, Criterion::kMass, true, "the usual problem"},
      {TransformerType::kShell, Criterion::kVolume, true, "the other criterion"},
      {TransformerType::kToroidal, Criterion::kMass, false, "the toroid stays checked"},
  };
  for (const auto& row : rows) {
    RunState problem = Problem(row.type);
    problem.criterion = row.criterion;

    RunState checked = problem;
    Watched<Real (*)(RunState&, DesignVector)> by_objective{Objective, {}};
    MultiStart(checked, by_objective);

    RunState fast = problem;
    ShellProof proof;
    auto search_objective = [&proof](RunState& run, DesignVector v) {
      return SearchObjective(run, proof, v);
    };
    Watched<decltype(search_objective)> by_search{search_objective, {}};
    MultiStart(fast, by_search);

    EXPECT_EQ(proof.proven, row.proven) << row.reason;
    EXPECT_EQ(by_search.evaluations.size(), by_objective.evaluations.size()) << row.reason;
    EXPECT_TRUE(by_search.evaluations == by_objective.evaluations)
        << row.reason << ": every point and value in the same order";
    ExpectSameRun(fast, checked, row.reason);

    RunState program = problem;
    MultiStart(program);
    ExpectSameRun(program, checked, row.reason);
  }
}

// Where the proof does not reach, the checked model runs, and its stops come through.
TEST(SearchObjective, RunsTheCheckedModelWhereTheProofDoesNotReach) {
  const struct {
    const char* change;
    void (*apply)(RunState&, DesignVector&);
    int code;
    const char* reason;
  } rows[] = {
      {"none", [](RunState&, DesignVector&) {}, 0, "inside the box: no stop"},
      {"b = 0", [](RunState&, DesignVector& v) { v[0] = 0; }, 200, "a point outside the box"},
      {"y = -1", [](RunState&, DesignVector& v) { v[3] = -1; }, 207, "a point outside the box"},
      {"GM = 50", [](RunState& run, DesignVector&) { run.GM = 50; }, 205,
       "a new GM is proved anew, and fails: ln(8)*50 passes 88"},
      {"toroid, y = 0",
       [](RunState& run, DesignVector& v) {
         run.type = TransformerType::kToroidal;
         v[3] = 0;
       },
       200, "the toroid is always checked"},
  };
  for (const auto& row : rows) {
    RunState run = Problem(TransformerType::kShell);
    run.GM = 1.4473684210526316;
    ShellProof proof;
    DesignVector v = run.box.Hi;
    SearchObjective(run, proof, v);  // proves for this GM
    ASSERT_TRUE(proof.proven);
    row.apply(run, v);
    int code = 0;
    try {
      SearchObjective(run, proof, v);
    } catch (const RuntimeStop& stop) {
      code = stop.code;
    }
    EXPECT_EQ(code, row.code) << row.change << ": " << row.reason;
  }
}

}  // namespace
}  // namespace trafo
