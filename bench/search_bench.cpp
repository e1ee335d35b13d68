// One pattern search and one whole multi-start design, counting the objective evaluations they
// make. "evaluations" is per search or per design; "per_evaluation" is the CPU time of the whole
// divided by its evaluations, to set beside one ObjectiveAtCentre.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_problems.h"
#include "optim/multi_start.h"
#include "optim/optim.h"
#include "optim/pattern_search.h"

namespace trafo::bench {
namespace {

void ReportEvaluations(benchmark::State& state, std::int64_t evaluations) {
  const auto total = static_cast<double>(evaluations);
  state.counters["evaluations"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["per_evaluation"] =
      benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// From the centre of the problem's box, on the penalised objective, as the driver runs a search.
void PatternSearchFromCentre(benchmark::State& state, TransformerType type) {
  RunState run = TimedProblem(type);
  const DesignVector centre = Centre(run.box);
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    DesignVector point = centre;
    Real fopt;
    PatternSearch(point, run.box, fopt, [&](DesignVector v) {
      ++evaluations;
      return Objective(run, v);
    });
    benchmark::DoNotOptimize(point);
    benchmark::DoNotOptimize(fopt);
  }
  ReportEvaluations(state, evaluations);
}
BENCHMARK_CAPTURE(PatternSearchFromCentre, shell, TransformerType::kShell);
BENCHMARK_CAPTURE(PatternSearchFromCentre, toroid, TransformerType::kToroidal);

// The computing phase of one design on the checked Objective alone: a fresh run (initial bests,
// parameters, box) every time.
void WholeMultiStart(benchmark::State& state, TransformerType type) {
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    RunState run = TimedProblem(type);
    MultiStart(run, [&](RunState& r, DesignVector v) {
      ++evaluations;
      return Objective(r, v);
    });
    benchmark::DoNotOptimize(run.Xbest);
    benchmark::DoNotOptimize(run.bestObj);
  }
  ReportEvaluations(state, evaluations);
}
BENCHMARK_CAPTURE(WholeMultiStart, shell, TransformerType::kShell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeMultiStart, toroid, TransformerType::kToroidal)
    ->Unit(benchmark::kMillisecond);

// The computing phase of one design as the program runs it: SearchObjective, with its proof made
// once per design.
void WholeDesign(benchmark::State& state, TransformerType type) {
  std::int64_t evaluations = 0;
  for (auto _ : state) {
    RunState run = TimedProblem(type);
    ShellProof proof;
    MultiStart(run, [&](RunState& r, DesignVector v) {
      ++evaluations;
      return SearchObjective(r, proof, v);
    });
    benchmark::DoNotOptimize(run.Xbest);
    benchmark::DoNotOptimize(run.bestObj);
  }
  ReportEvaluations(state, evaluations);
}
BENCHMARK_CAPTURE(WholeDesign, shell, TransformerType::kShell)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeDesign, toroid, TransformerType::kToroidal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trafo::bench
