// The table of the thorough design beside the legacy design and a long global search, on
// realistic problems: 50 Hz and 400 Hz steel, ferrite at 20 kHz, 10 V*A to 5 kV*A, both types and
// both criteria. Run: trafo_thorough_table [--quick]; --quick leaves out the global search.
//
// The global search is a multi-start of COBYLA (M. J. D. Powell, A direct search optimization
// method that models the objective and constraint functions by linear interpolation, 1994) on the
// five design variables with t <= t_max as its constraint, from the points of a Halton sequence
// in the box, with about a thousand times the legacy design's evaluations. It shares no step with
// the thorough method (no wall solve, no legacy starts), so it checks it independently.
#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "model/evaluate_model.h"
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"

namespace trafo {
namespace {

struct Case {
  std::string name;
  Problem problem;
};

// The steel of the samples (1.5 W/kg at 1 T and 50 Hz) or a power ferrite (30 W/kg at 0.2 T and
// 20 kHz), at frequency F and power Pg.
Problem Realistic(bool ferrite, double F, double Pg, TransformerType type, Criterion criterion) {
  Problem problem;
  problem.type = type;
  problem.criterion = criterion;
  ParameterSet& p = problem.params;
  const bool shell = type == TransformerType::kShell;
  p.Ko = ferrite ? 0.25 : 0.3;
  p.Kc = ferrite ? 1.0 : 0.95;
  p.Kf = 1.11;
  p.R = 1.2;
  p.Pg = Pg;
  p.B1 = ferrite ? 0.2 : 1;
  p.AF = ferrite ? 2.5 : 2;
  p.Fn = ferrite ? 10000 : 50;
  p.Fv = ferrite ? 100000 : 1000;
  p.GMH = ferrite ? 1.3 : 1.3;
  p.GMK = ferrite ? 1.6 : 1.7;
  p.gc_density = ferrite ? 4.8 : 7.65;
  p.F1 = ferrite ? 20000 : 50;
  p.P1 = ferrite ? 30 : 1.5;
  p.alpha = 0.0012;
  p.gk_density = 8.9;
  p.t_max = ferrite ? 40 : 50;
  p.F = F;
  problem.box.Lo.e = {ferrite ? 0.02 : 0.2, 1, 0.5, 0.5, 0.5};
  problem.box.Hi.e = {ferrite ? 0.4 : 1.7, shell ? 6.0 : 10.0, shell ? 3.0 : 4.0, 3, 4};
  return problem;
}

std::vector<Case> Cases() {
  struct Duty {
    const char* name;
    bool ferrite;
    double F;
    double Pg;
  };
  const Duty duties[] = {
      {"50Hz 10VA", false, 50, 10},      {"50Hz 100VA", false, 50, 100},
      {"50Hz 1kVA", false, 50, 1000},    {"50Hz 5kVA", false, 50, 5000},
      {"400Hz 10VA", false, 400, 10},    {"400Hz 100VA", false, 400, 100},
      {"400Hz 1kVA", false, 400, 1000},  {"20kHz 10VA", true, 20000, 10},
      {"20kHz 100VA", true, 20000, 100}, {"20kHz 1kVA", true, 20000, 1000},
  };
  std::vector<Case> cases;
  for (const Duty& duty : duties) {
    for (const TransformerType type : {TransformerType::kShell, TransformerType::kToroidal}) {
      for (const Criterion criterion : {Criterion::kMass, Criterion::kVolume}) {
        std::string name = std::string(duty.name) +
                           (type == TransformerType::kShell ? " shell" : " toroid") +
                           (criterion == Criterion::kMass ? " mass" : " volume");
        cases.push_back({name, Realistic(duty.ferrite, duty.F, duty.Pg, type, criterion)});
      }
    }
  }
  return cases;
}

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// CPU seconds of one design by `method`, the least of several timed rounds.
template <class Method>
double CpuPerDesign(Method method, const Problem& problem) {
  double least = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadSeconds();
    int designs = 0;
    do {
      const Design design = method(problem);
      ++designs;
      if (design.evaluations < 0) std::puts("");  // keeps the design computed
    } while (ThreadSeconds() - start < 0.02);
    least = std::min(least, (ThreadSeconds() - start) / designs);
  }
  return least;
}

// The global search's state: the problem, the box and the best cool point met.
struct Global {
  const Problem& problem;
  Real GM;
  double best = 1e300;
  DesignVector lo, hi;
  long evaluations = 0;

  bool At(const double* u, DesignQuantities& q) {
    ++evaluations;
    DesignVector v;
    for (int k = 0; k < kDesignVariables; ++k) {
      v[k] = std::clamp(lo[k].value + u[k] * (hi[k].value - lo[k].value), lo[k].value, hi[k].value);
    }
    try {
      EvaluateModel(problem, GM, v, q);
    } catch (const RuntimeStop&) {
      return false;
    }
    if (q.t.value <= problem.params.t_max.value) best = std::min(best, q.obj.value);
    return true;
  }
};

double GlobalObjective(unsigned, const double* u, double*, void* data) {
  DesignQuantities q;
  return static_cast<Global*>(data)->At(u, q) ? q.obj.value : 1e30;
}
double GlobalOverheat(unsigned, const double* u, double*, void* data) {
  auto& g = *static_cast<Global*>(data);
  DesignQuantities q;
  return g.At(u, q) ? q.t.value / g.problem.params.t_max.value - 1 : 1e30;
}

double Halton(int index, int base) {
  double f = 1, r = 0;
  for (int i = index; i > 0; i /= base) {
    f /= base;
    r += f * (i % base);
  }
  return r;
}

// The least criterion of a cool design that the global search meets in `budget` evaluations;
// 1e300 if none.
double GlobalSearch(const Problem& problem, long budget) {
  Global g{problem, FrequencyLossCoefficient(problem.params), 1e300, {}, {}, 0};
  for (int k = 0; k < kDesignVariables; ++k) {
    g.lo[k] = std::min(problem.box.Lo[k].value, problem.box.Hi[k].value);
    g.hi[k] = std::max(problem.box.Lo[k].value, problem.box.Hi[k].value);
  }
  constexpr int kPerStart = 2000;
  const int primes[kDesignVariables] = {2, 3, 5, 7, 11};
  for (int i = 1; g.evaluations < budget; ++i) {
    std::vector<double> u(kDesignVariables);
    for (int k = 0; k < kDesignVariables; ++k) u[k] = Halton(i, primes[k]);
    nlopt::opt local(nlopt::LN_COBYLA, kDesignVariables);
    local.set_lower_bounds(std::vector<double>(kDesignVariables, 0.0));
    local.set_upper_bounds(std::vector<double>(kDesignVariables, 1.0));
    local.set_min_objective(GlobalObjective, &g);
    local.add_inequality_constraint(GlobalOverheat, &g, 0.0);
    local.set_maxeval(kPerStart);
    local.set_xtol_abs(1e-10);
    local.set_initial_step(0.1);
    double value = 0;
    try {
      local.optimize(u, value);
    } catch (const std::exception&) {
    }
  }
  return g.best;
}

struct Row {
  Design legacy, thorough;
  double legacyCpu = 0, thoroughCpu = 0, global = 0;
};

}  // namespace
}  // namespace trafo

int main(int argc, char** argv) {
  using namespace trafo;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const std::vector<Case> cases = Cases();
  std::vector<Row> rows(cases.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < cases.size();) {
        const Problem& problem = cases[i].problem;
        Row& row = rows[i];
        row.legacy = DesignTransformer(problem);
        row.thorough = DesignThorough(problem);
        row.legacyCpu = CpuPerDesign(DesignTransformer, problem);
        row.thoroughCpu = CpuPerDesign(DesignThorough, problem);
        row.global = quick ? 0 : GlobalSearch(problem, 1000 * row.legacy.evaluations);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::printf(
      "| problem | legacy obj | legacy t | thorough obj | thorough t | gain %% | global obj "
      "| thorough - global %% | legacy ms | thorough ms | ratio | thorough evaluations |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Row& r = rows[i];
    const double lo = r.legacy.q.obj.value, th = r.thorough.q.obj.value;
    const double gap = r.global > 0 && r.global < 1e300 ? (th / r.global - 1) * 100 : 0;
    std::printf(
        "| %s | %.7g | %.3f | %.7g | %.3f | %.2f | %.7g | %+.5f | %.3f | %.3f | %.1f | %ld |\n",
        cases[i].name.c_str(), lo, r.legacy.q.t.value, th, r.thorough.q.t.value,
        (1 - th / lo) * 100, r.global, gap, r.legacyCpu * 1e3, r.thoroughCpu * 1e3,
        r.thoroughCpu / r.legacyCpu, r.thorough.evaluations);
  }
  // The figures the documents give: the median and the worst of the set.
  std::vector<double> ms;
  std::vector<long> evaluations;
  for (const Row& r : rows) {
    ms.push_back(r.thoroughCpu * 1e3);
    evaluations.push_back(r.thorough.evaluations);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(evaluations.begin(), evaluations.end());
  const std::size_t mid = rows.size() / 2;
  std::printf(
      "\nthorough search over %zu problems: median %.2f ms, worst %.2f ms; median %ld "
      "evaluations, worst %ld\n",
      rows.size(), ms[mid], ms.back(), evaluations[mid], evaluations.back());
  return 0;
}
