// One evaluation of each transformer model, of the shell-type formulas on plain doubles, and of
// the penalised objective. The inputs pass through DoNotOptimize on every iteration, so no part of
// a model can be computed once outside the loop.
#include <benchmark/benchmark.h>

#include "bench/bench_problems.h"
#include "bench/plain_shell_call.h"
#include "model/models.h"
#include "optim/optim.h"

namespace trafo::bench {
namespace {

void ShellModelChecked(benchmark::State& state) {
  WorkedExample in;
  DesignQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    ShellModel(in.p, Criterion::kMass, in.v, in.GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ShellModelChecked);

void ShellModelPlain(benchmark::State& state) {
  const WorkedExample example;
  PlainParameters p = PlainOf(example.p, Criterion::kMass);
  double v[5] = {example.v[0].value, example.v[1].value, example.v[2].value, example.v[3].value,
                 example.v[4].value};
  double GM = example.GM.value;
  PlainQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(GM);
    CallPlainShellModel(p, v, GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ShellModelPlain);

void ToroidModelChecked(benchmark::State& state) {
  WorkedExample in;
  DesignQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    ToroidModel(in.p, Criterion::kMass, in.v, in.GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ToroidModelChecked);

// At the centre of the problem's box; the best-point record takes the first value and keeps it.
void ObjectiveAtCentre(benchmark::State& state, TransformerType type) {
  RunState run = Problem(type);
  DesignVector v = Centre(run.box);
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(Objective(run, v));
  }
}
BENCHMARK_CAPTURE(ObjectiveAtCentre, shell, TransformerType::kShell);
BENCHMARK_CAPTURE(ObjectiveAtCentre, toroid, TransformerType::kToroidal);

}  // namespace
}  // namespace trafo::bench
