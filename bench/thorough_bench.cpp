// The thorough design beside the legacy design on the sample problems, both types. The CPU time
// of one design is the figure to compare; "evaluations" counts the model evaluations per design.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "optim/design_transformer.h"
#include "optim/thorough_search.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

using samples::SampleProblem;

template <Design (*Method)(const Problem&)>
void SampleDesign(benchmark::State& state, TransformerType type) {
  const Problem problem = SampleProblem(type);
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    const Design design = Method(problem);
    evaluations += design.evaluations;
    benchmark::DoNotOptimize(design);
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}

void LegacyDesign(benchmark::State& state, TransformerType type) {
  SampleDesign<DesignTransformer>(state, type);
}
void ThoroughDesign(benchmark::State& state, TransformerType type) {
  SampleDesign<DesignThorough>(state, type);
}
BENCHMARK_CAPTURE(LegacyDesign, shell, TransformerType::kShell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThoroughDesign, shell, TransformerType::kShell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LegacyDesign, toroid, TransformerType::kToroidal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThoroughDesign, toroid, TransformerType::kToroidal)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trafo
