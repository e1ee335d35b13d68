// One problem designed on a whole shipped catalogue (every size and stack), beside one legacy
// design of the same problem: the target is at most the CPU of 20 legacy designs, also under a
// requirement that the wires of the lightest cores must thicken to meet.
// "legacy_designs" is the catalogue run's CPU time over the legacy design's, both measured here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "io/catalogue_tables.h"
#include "optim/constraints.h"
#include "optim/core_choice.h"
#include "optim/design_transformer.h"
#include "samples/sample_problems.h"

namespace trafo {
namespace {

// The problem: 50 V·A at 50 Hz on M400-50A, 230 V to 12 V, for the least mass.
Problem CatalogueProblem(TransformerType type) {
  Problem problem = samples::SampleProblem(type);
  problem.criterion = Criterion::kMass;
  problem.params.Pg = 50;
  problem.params.F = 50;
  const std::vector<CoreMaterial> materials = LoadMaterials({});
  ApplyMaterial(*FindMaterial(materials, "M400-50A"), problem);
  return problem;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void CatalogueDesign(benchmark::State& state, TransformerType type, const char* catalogue,
                     double Pg, const char* requirement) {
  Problem problem = CatalogueProblem(type);
  problem.params.Pg = Pg;
  const std::vector<CatalogueCore> cores = LoadCores(catalogue);
  std::vector<Constraint> requirements;
  if (*requirement != '\0') {
    const std::vector<Quantity> quantities = BoundableQuantities(PlainWindings(230, 12));
    requirements.push_back(*ParseConstraint(requirement, quantities).constraint);
  }
  double legacy = 0;
  {
    const int repeats = 50;
    const double start = CpuSeconds();
    for (int k = 0; k < repeats; ++k) benchmark::DoNotOptimize(DesignTransformer(problem));
    legacy = (CpuSeconds() - start) / repeats;
  }
  double spent = 0;
  long evaluations = 0, designed = 0;
  double chosen = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    const CoreChoice choice = ChooseCore(problem, cores, PlainWindings(230, 12), {}, requirements);
    spent += CpuSeconds() - start;
    evaluations += choice.evaluations;
    designed += static_cast<long>(choice.designed);
    if (choice.best >= 0) chosen = choice.cores[static_cast<std::size_t>(choice.best)].massBuilt;
    benchmark::DoNotOptimize(choice);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["cores"] = static_cast<double>(cores.size());
  state.counters["designed"] = static_cast<double>(designed) / n;
  state.counters["evaluations"] = static_cast<double>(evaluations) / n;
  state.counters["legacy_designs"] = spent / n / legacy;
  state.counters["mass_built"] = chosen;
}

BENCHMARK_CAPTURE(CatalogueDesign, ei, TransformerType::kShell, "ei", 50, "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CatalogueDesign, toroid, TransformerType::kToroidal, "toroid", 50, "")
    ->Unit(benchmark::kMillisecond);
// 12 V·A on EI cores, alone and under a regulation that the lightest cores meet only with
// thicker wire than the overheat asks.
BENCHMARK_CAPTURE(CatalogueDesign, ei_12VA, TransformerType::kShell, "ei", 12, "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CatalogueDesign, ei_regulation, TransformerType::kShell, "ei", 12,
                  "regulation<=0.2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CatalogueDesign, toroid_regulation, TransformerType::kToroidal, "toroid", 50,
                  "regulation<=0.06")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trafo
