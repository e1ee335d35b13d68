// The order in which a catalogue's cores are designed: by the core's own part of the criterion,
// which must be the one that the model gives the core once it is designed on it.
#include "optim/core_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/evaluate_model.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

CatalogueCore Shell(const char* name, double tongue, double stack, double width, double height) {
  CatalogueCore core{name, {}, {}, {}};
  core.sizes.type = TransformerType::kShell;
  core.sizes.tongue = tongue, core.sizes.stack = stack;
  core.sizes.windowWidth = width, core.sizes.windowHeight = height;
  return core;
}

CatalogueCore Ring(const char* name, double outer, double inner, double height) {
  CatalogueCore core{name, {}, {}, {}};
  core.sizes.type = TransformerType::kToroidal;
  core.sizes.outer = outer, core.sizes.inner = inner, core.sizes.height = height;
  return core;
}

TEST(CoreCandidates, OrdersTheCoresOfTheTypeByTheCoreMassOrVolumeTheModelGivesThem) {
  const std::vector<CatalogueCore> cores = {
      Shell("EI76x38", 25.4, 38, 12.7, 38.1), Ring("R80", 80, 40, 20),
      Shell("EI60x30", 20, 30, 10, 30),       Ring("R50", 50, 30, 20),
      Shell("EI48x16", 16, 16, 8, 24),        Ring("R100", 100, 60, 30),
  };
  for (const TransformerType type : {TransformerType::kShell, TransformerType::kToroidal}) {
    for (const Criterion criterion : {Criterion::kMass, Criterion::kVolume}) {
      Problem problem = samples::SampleProblem(type);
      problem.criterion = criterion;
      const std::vector<CoreDesign> candidates = CoreCandidates(problem, cores);
      ASSERT_EQ(candidates.size(), 3u);
      const Real GM = FrequencyLossCoefficient(problem.params);
      double before = 0;
      for (const CoreDesign& d : candidates) {
        SCOPED_TRACE(d.core->name + (criterion == Criterion::kMass ? " mass" : " volume"));
        EXPECT_EQ(d.core->sizes.type, type);
        EXPECT_GE(d.size, before) << "smallest first";
        before = d.size;
        // Designed anywhere on the core, the model's core mass is the same: at b 1 T, j 2 A/mm2.
        const PinnedDesign pinned = PinnedToCore(problem, d.shape, 1, 2);
        DesignQuantities q;
        EvaluateModel(pinned.problem, GM, pinned.point, q);
        const double gc = q.gc.value;
        const double expected = criterion == Criterion::kMass
                                    ? gc
                                    : gc / problem.params.gc_density.value * 1000;  // cm3
        EXPECT_NEAR(d.size / expected, 1, 1e-14);
      }
    }
  }
}

}  // namespace
}  // namespace trafo
