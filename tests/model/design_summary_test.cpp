// What a design means to its reader: the overheat met, the bounds it lies on, the loss
// coefficient extrapolated, a negative efficiency, and their names as trafo-batch prints them.
#include "model/design.h"

#include <gtest/gtest.h>

#include "samples/sample_problems.h"

namespace trafo {
namespace {

TEST(DesignSummary, NamesEachConditionOnce) {
  struct Row {
    const char* what;
    TransformerType type;
    double t;
    double kpd;
    DesignVector point;
    double F;
    double Fn;
    double Fv;
    bool tMet;
    const char* onBounds;
    const char* notes;
  };
  // The sample box: b 0.2..1.5, j 1..hiJ, x 0.5..hiX, y 0.5..3, z 0.5..4; t_max 50.
  constexpr auto kShell = TransformerType::kShell;
  constexpr auto kToroid = TransformerType::kToroidal;
  const DesignVector inside{{1, 2, 1, 1, 1}};
  const Row rows[] = {
      {"inside everything", kShell, 49, 0.9, inside, 50, 50, 1000, true, "", ""},
      {"t equal to t_max is met", kShell, 50, 0.9, inside, 50, 50, 1000, true, "", ""},
      {"t above t_max", kShell, 50.001, 0.9, inside, 50, 50, 1000, false, "", ""},
      {"b on its upper, y on its lower bound", kShell, 49, 0.9, DesignVector{{1.5, 2, 1, 0.5, 1}},
       50, 50, 1000, true, "b_hi y_lo", ""},
      {"z on a bound of a shell", kShell, 49, 0.9, DesignVector{{1, 2, 1, 1, 4}}, 50, 50, 1000,
       true, "z_hi", ""},
      {"z of a toroid is never named", kToroid, 49, 0.9, DesignVector{{0.2, 2, 1, 1, 0.5}}, 50, 50,
       1000, true, "b_lo", ""},
      {"F below Fn", kShell, 49, 0.9, inside, 40, 50, 1000, true, "", "F_extrapolated"},
      {"F above Fv", kShell, 49, 0.9, inside, 1001, 50, 1000, true, "", "F_extrapolated"},
      {"F between Fv and Fn given the other way round", kShell, 49, 0.9, inside, 400, 1000, 50,
       true, "", ""},
      {"F beyond Fn given as the upper frequency", kShell, 49, 0.9, inside, 1200, 1000, 50, true,
       "", "F_extrapolated"},
      {"losses above the power", kShell, 49, -0.5, inside, 50, 50, 1000, true, "", "negative_kpd"},
      {"both notes", kShell, 60, -0.5, inside, 2000, 50, 1000, false, "",
       "F_extrapolated negative_kpd"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Problem problem = samples::SampleProblem(row.type);
    problem.params.F = row.F;
    problem.params.Fn = row.Fn;
    problem.params.Fv = row.Fv;
    DesignQuantities q;
    q.t = row.t;
    q.kpd = row.kpd;
    const DesignSummary summary = SummarizeDesign(problem, row.point, q);
    EXPECT_EQ(summary.tMet, row.tMet);
    EXPECT_EQ(OnBoundsText(summary), row.onBounds);
    EXPECT_EQ(OnAnyBound(summary), std::string(row.onBounds) != "");
    EXPECT_EQ(NotesText(summary), row.notes);
  }
}

// A variable whose two bounds are equal was fixed on purpose: it lies on both and is named on
// neither; the other variables are still named.
TEST(DesignSummary, AFixedVariableIsNoBound) {
  Problem problem = samples::SampleProblem(TransformerType::kShell);
  problem.box.Lo[2] = problem.box.Hi[2] = 1.25;
  const DesignVector point{{1.5, 2, 1.25, 1, 1}};
  const DesignSummary summary = SummarizeDesign(problem, point, DesignQuantities{});
  EXPECT_FALSE(summary.onLo[2] || summary.onHi[2]);
  EXPECT_EQ(OnBoundsText(summary), "b_hi");
}

}  // namespace
}  // namespace trafo
