// One evaluation of each transformer model, of the shell-type formulas on plain doubles, and of
// the penalised objective, checked and as the searches run it. The inputs pass through
// DoNotOptimize on every iteration, so no part of a model can be computed once outside the loop.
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

// The same steps on plain doubles as the searches run them inside a proven box, behind a call as
// the yardstick is: its formulas, with -0 written as 0 into the fields of DesignQuantities.
void ShellModelUncheckedAlone(benchmark::State& state) {
  WorkedExample in;
  DesignQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    ShellModelUnchecked(in.p, Criterion::kMass, in.v, in.GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ShellModelUncheckedAlone);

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
  RunState run = TimedProblem(type);
  DesignVector v = Centre(run.box);
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(Objective(run, v));
  }
}
BENCHMARK_CAPTURE(ObjectiveAtCentre, shell, TransformerType::kShell);
BENCHMARK_CAPTURE(ObjectiveAtCentre, toroid, TransformerType::kToroidal);

// The shell-type objective at the worked example's design vector and GM, which lies inside the
// problem's box: the same model inputs as ShellModelChecked and ShellModelPlain. "checked" runs
// Objective; "search" runs SearchObjective as the program's searches do, the unchecked model after
// the check that the point lies in the proven box (the proof is made once, before the loop).
void ShellObjectiveAtExample(benchmark::State& state, bool search) {
  const WorkedExample example;
  RunState run = TimedProblem(TransformerType::kShell);
  run.GM = example.GM;
  DesignVector v = example.v;
  ShellProof proof;
  SearchObjective(run, proof, v);
  if (search && !proof.proven) state.SkipWithError("the problem's box is not proven");
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(search ? SearchObjective(run, proof, v) : Objective(run, v));
  }
}
BENCHMARK_CAPTURE(ShellObjectiveAtExample, checked, false);
BENCHMARK_CAPTURE(ShellObjectiveAtExample, search, true);

}  // namespace
}  // namespace trafo::bench
