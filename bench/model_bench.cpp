// One evaluation of each transformer model and of the penalised objective. The inputs pass through
// DoNotOptimize on every iteration, so no part of a model can be computed once outside the loop.
#include <benchmark/benchmark.h>

#include "model/evaluate_model.h"
#include "model/rectifier.h"
#include "model/shell_model.h"
#include "model/toroid_model.h"
#include "optim/objective.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

using samples::SampleProblem;
using samples::WorkedExample;

void ShellModelAtExample(benchmark::State& state) {
  WorkedExample in;
  DesignQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    ShellModel(in.p, Criterion::kMass, in.v, in.GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ShellModelAtExample);

void ToroidModelAtExample(benchmark::State& state) {
  WorkedExample in;
  DesignQuantities q;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    ToroidModel(in.p, Criterion::kMass, in.v, in.GM, q);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(ToroidModelAtExample);

// At the centre of the problem's box; the best-point record takes the first value and keeps it.
void ObjectiveAtCentre(benchmark::State& state, TransformerType type) {
  const Problem problem = SampleProblem(type);
  const Real GM = FrequencyLossCoefficient(problem.params);
  DesignVector v;
  for (int k = 0; k < kDesignVariables; ++k) v[k] = (problem.box.Lo[k] + problem.box.Hi[k]) / 2;
  DesignQuantities q;
  BestRecord best;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(Objective(problem, GM, v, q, best));
  }
}
BENCHMARK_CAPTURE(ObjectiveAtCentre, shell, TransformerType::kShell);
BENCHMARK_CAPTURE(ObjectiveAtCentre, toroid, TransformerType::kToroidal);

// The steady state of a capacitor-input bridge, 12 V 1 A DC from 4700 uF at 50 Hz, in pulses; and
// of a small capacitor whose current never stops.
void RectifierSteadyState(benchmark::State& state, RectifierCircuit c) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(SolveRectifier(c));
  }
}
BENCHMARK_CAPTURE(RectifierSteadyState, pulses, RectifierCircuit{11.3, 0.5, 1.8, 4700e-6, 1, 50});
BENCHMARK_CAPTURE(RectifierSteadyState, continuous, RectifierCircuit{12, 1, 1.4, 100e-6, 2, 50});

}  // namespace
}  // namespace trafo
