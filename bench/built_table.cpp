// The table of the design as built (--search built) beside the thorough design wound as today, the
// legacy design's CPU and a long exhaustive check, on realistic problems with voltages: steel at
// 50 Hz, 400 Hz and 1 kHz, ferrite at 10 kHz, 10 V*A to 5 kV*A, both types. Run:
// trafo_built_table [--quick]; --quick leaves out the exhaustive check.
//
// The exhaustive check knows nothing of the method's ranges of j: it evaluates the transformer as
// wound at 100,000 points of a Halton sequence in the box and runs compass searches over all five
// variables from the 8 best of them, keeping the least as-built criterion among the points whose
// windings fit and stay within t_max as built.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "model/evaluate_model.h"
#include "model/laws.h"
#include "model/windings.h"
#include "optim/built_search.h"
#include "optim/constraints.h"
#include "optim/design_transformer.h"
#include "optim/thorough_search.h"

namespace trafo {
namespace {

struct Case {
  std::string name;
  Problem problem;
  double U1, U2;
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
  p.GMH = 1.3;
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
    double F, Pg, U1, U2;
    bool volumeToo;
  };
  const Duty duties[] = {
      {"50Hz 10VA 230:12", false, 50, 10, 230, 12, false},
      {"50Hz 100VA 230:24", false, 50, 100, 230, 24, true},
      {"50Hz 1kVA 230:48", false, 50, 1000, 230, 48, true},
      {"50Hz 5kVA 400:230", false, 50, 5000, 400, 230, false},
      {"400Hz 10VA 115:12", false, 400, 10, 115, 12, false},
      {"400Hz 100VA 115:28", false, 400, 100, 115, 28, true},
      {"400Hz 1kVA 200:28", false, 400, 1000, 200, 28, true},
      {"400Hz 5kVA 200:115", false, 400, 5000, 200, 115, false},
      {"1kHz 100VA 115:24", false, 1000, 100, 115, 24, false},
      {"1kHz 1kVA 230:48", false, 1000, 1000, 230, 48, false},
      {"10kHz 10VA 48:12", true, 10000, 10, 48, 12, false},
      {"10kHz 100VA 48:12", true, 10000, 100, 48, 12, false},
      {"10kHz 1kVA 300:48", true, 10000, 1000, 300, 48, false},
  };
  std::vector<Case> cases;
  for (const Duty& d : duties) {
    for (const TransformerType type : {TransformerType::kShell, TransformerType::kToroidal}) {
      for (const Criterion criterion : {Criterion::kMass, Criterion::kVolume}) {
        if (criterion == Criterion::kVolume && !d.volumeToo) continue;
        std::string name = std::string(d.name) +
                           (type == TransformerType::kShell ? " shell" : " toroid") +
                           (criterion == Criterion::kMass ? " mass" : " volume");
        cases.push_back({name, Realistic(d.ferrite, d.F, d.Pg, type, criterion), d.U1, d.U2});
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

// CPU seconds of one call of `design`, the least of several timed rounds.
template <class Method>
double CpuPerDesign(Method design) {
  double least = 1e30;
  for (int round = 0; round < 3; ++round) {
    const double start = ThreadSeconds();
    int designs = 0;
    do {
      design();
      ++designs;
    } while (ThreadSeconds() - start < 0.02);
    least = std::min(least, (ThreadSeconds() - start) / designs);
  }
  return least;
}

// The transformer as wound at v: its as-built criterion, and whether it is buildable (fits, t_built
// <= t_max); nothing where the model faults or the point is no transformer.
struct Wound {
  bool usable = false, buildable = false;
  double obj = 0, violation = 0;
};

Wound WoundAt(const Case& c, Real GM, const DesignVector& v) {
  const Problem& problem = c.problem;
  const ParameterSet& p = problem.params;
  DesignQuantities q;
  Wound r;
  try {
    EvaluateModel(problem, GM, v, q);
    if (!DescribesTransformer(problem.type, v, q) || !(q.kpd > 0)) return r;
    const Windings w = DesignWindings(problem, v, q, c.U1, c.U2);
    if (!(w.kpd_built > 0)) return r;
    r.usable = true;
    r.obj = CriterionValue(p, problem.criterion, w.gk_built, q.gc).value;
    r.buildable = w.fits && w.t_built_met;
    r.violation = std::max(0.0, w.t_built.value / p.t_max.value - 1) +
                  std::max(0.0, w.wound.build.value / w.wound.window_build.value - 1);
  } catch (const RuntimeStop&) {
    r.usable = false;
  }
  return r;
}

double Halton(int index, int base) {
  double f = 1, r = 0;
  for (int i = index; i > 0; i /= base) {
    f /= base;
    r += f * (i % base);
  }
  return r;
}

// The exhaustive check's best buildable criterion (1e300 where it finds none).
double Exhaustive(const Case& c, double z) {
  const Problem& problem = c.problem;
  const Real GM = FrequencyLossCoefficient(problem.params);
  DesignVector lo = problem.box.Lo, hi = problem.box.Hi;
  if (problem.type == TransformerType::kToroidal) lo[4] = hi[4] = z;
  const auto at = [&](const std::vector<double>& u) {
    DesignVector v;
    for (int k = 0; k < kDesignVariables; ++k) {
      v[k] = std::clamp(lo[k].value + u[k] * (hi[k].value - lo[k].value), lo[k].value, hi[k].value);
    }
    return WoundAt(c, GM, v);
  };
  // Buildable first, then the lesser criterion; among the others the lesser violation.
  const auto better = [](const Wound& a, const Wound& b) {
    if (a.usable != b.usable) return a.usable;
    if (a.buildable != b.buildable) return a.buildable;
    return a.buildable ? a.obj < b.obj : a.violation < b.violation;
  };
  struct Sample {
    Wound w;
    std::vector<double> u;
  };
  std::vector<Sample> samples;
  const int primes[kDesignVariables] = {2, 3, 5, 7, 11};
  for (int i = 1; i <= 100000; ++i) {
    std::vector<double> u(kDesignVariables);
    for (int k = 0; k < kDesignVariables; ++k) u[k] = Halton(i, primes[k]);
    samples.push_back({at(u), u});
  }
  std::partial_sort(samples.begin(), samples.begin() + 8, samples.end(),
                    [&](const Sample& a, const Sample& b) { return better(a.w, b.w); });
  double best = 1e300;
  for (int s = 0; s < 8; ++s) {
    std::vector<double> u = samples[s].u;
    Wound current = samples[s].w;
    for (double step = 0.05; step >= 1e-5;) {
      bool moved = false;
      for (int k = 0; k < kDesignVariables && !moved; ++k) {
        for (const double direction : {+1.0, -1.0}) {
          std::vector<double> trial = u;
          trial[k] = std::clamp(u[k] + direction * step, 0.0, 1.0);
          const Wound w = at(trial);
          if (better(w, current)) {
            u = trial, current = w, moved = true;
            break;
          }
        }
      }
      if (!moved) step /= 2;
    }
    if (current.buildable) best = std::min(best, current.obj);
  }
  for (const Sample& sample : samples) {
    if (sample.w.buildable) best = std::min(best, sample.w.obj);
  }
  return best;
}

struct Row {
  double built = 0, thoroughWound = 0, exhaustive = 1e300;
  bool builtMet = false, thoroughUsable = false, thoroughBuildable = false;
  double cpuBuilt = 0, cpuLegacy = 0;
  long evaluations = 0;
};

}  // namespace
}  // namespace trafo

int main(int argc, char** argv) {
  using namespace trafo;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const std::vector<Case> cases = Cases();
  std::vector<Row> rows(cases.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < cases.size();) {
      const Case& c = cases[i];
      Row& r = rows[i];
      const BuiltTarget target{PlainWindings(c.U1, c.U2), {}};
      const BuiltDesign built = DesignBuilt(c.problem, {}, target);
      const Real GM = FrequencyLossCoefficient(c.problem.params);
      const Wound mine = WoundAt(c, GM, built.constrained.design.point);
      r.built = mine.obj;
      r.builtMet = built.constrained.constraintsMet && mine.buildable;
      r.evaluations = built.constrained.design.evaluations;
      const Design thorough = DesignThorough(c.problem);
      const Wound wound = WoundAt(c, GM, thorough.point);
      r.thoroughWound = wound.obj;
      r.thoroughUsable = wound.usable;
      r.thoroughBuildable = wound.buildable;
      r.cpuBuilt = CpuPerDesign([&] { return DesignBuilt(c.problem, {}, target); });
      r.cpuLegacy = CpuPerDesign([&] { return DesignTransformer(c.problem); });
      if (!quick) r.exhaustive = Exhaustive(c, thorough.point.z().value);
    }
  };
  std::vector<std::thread> workers;
  const unsigned threads = std::min(6u, std::max(1u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < threads; ++w) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();

  std::printf(
      "| Problem | built | met | thorough wound | buildable | exhaustive | gap | CPU ms | x legacy "
      "|\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  std::vector<double> ratios, gaps;
  int worseThanThorough = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Row& r = rows[i];
    const double ratio = r.cpuBuilt / r.cpuLegacy;
    ratios.push_back(ratio);
    const bool haveExhaustive = r.exhaustive < 1e299;
    const double gap = haveExhaustive && r.builtMet ? (r.built / r.exhaustive - 1) * 100 : 0;
    if (haveExhaustive && r.builtMet) gaps.push_back(gap);
    if (r.thoroughBuildable && r.built > r.thoroughWound) ++worseThanThorough;
    char exhaustive[32] = "-", gapText[32] = "-", thoroughText[32] = "-";
    if (r.thoroughUsable) std::snprintf(thoroughText, sizeof thoroughText, "%.6g", r.thoroughWound);
    if (haveExhaustive) {
      std::snprintf(exhaustive, sizeof exhaustive, "%.6g", r.exhaustive);
      std::snprintf(gapText, sizeof gapText, "%+.3f %%", gap);
    }
    std::printf("| %s | %.6g | %s | %s | %s | %s | %s | %.2f | %.1f |\n", cases[i].name.c_str(),
                r.built, r.builtMet ? "yes" : "no", thoroughText,
                r.thoroughBuildable ? "yes" : "no", exhaustive, gapText, r.cpuBuilt * 1e3, ratio);
  }
  std::sort(ratios.begin(), ratios.end());
  std::sort(gaps.begin(), gaps.end());
  std::printf("\n%zu problems; CPU over the legacy design's: median %.1f, worst %.1f", cases.size(),
              ratios[ratios.size() / 2], ratios.back());
  if (!gaps.empty()) {
    std::printf("; gap to the exhaustive check: median %+.3f %%, worst %+.3f %%",
                gaps[gaps.size() / 2], gaps.back());
  }
  std::printf("; worse than the thorough design wound where that one is buildable: %d\n",
              worseThanThorough);
  return 0;
}
