// Each core is designed along the induction b: at a fixed b the turns are fixed, and the current
// density j alone chooses the wires. A smaller j takes thicker wire: less copper loss, a cooler
// transformer, less fall of the secondary's voltage, more copper and a fuller window. So at each b
// the lightest design that holds is at the largest j whose overheat as built stays within t_max
// and which meets the requirements (found by bisection between j_lo and j_hi), and if the
// windings do not fit there they fit at no smaller j either. b itself is searched on a grid from
// b_lo to b_hi and refined between the best grid point's neighbours.
#include "optim/core_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "model/evaluate_model.h"
#include "model/figures.h"
#include "model/laws.h"
#include "model/winding_build.h"
#include "support/stop.h"

namespace trafo {
namespace {

constexpr int kInductionGrid = 12;      // points of b from b_lo to b_hi
constexpr int kInductionRefine = 6;     // points between the best grid point's neighbours
constexpr int kCurrentBisections = 12;  // halvings of log j: j to about 0.05 % of j_hi/j_lo

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The core, designed at one point (b, j).
struct Trial {
  bool usable = false;  // the model and the windings gave figures
  int stop = 0;         // else the stop they ended with
  PinnedDesign pinned;
  DesignQuantities q;
  Windings w;
  bool cool = false, fits = false, requirementsMet = false;
  std::string brokenRequirement;  // the first requirement not met, with its value
  double violation = 0;           // the sum of the requirements' relative violations
  double score = 0;
};

// A requirement whose figure has no value at a trial counts as broken by this much.
constexpr double kNoValueViolation = 1e6;

// A requirement's figure at a trial. A figure of the windings is read from the trial's own
// windings, which are those its quantity would build again at the same point and voltages.
double RequirementValue(const Constraint& c, const Trial& t) {
  try {
    return QuantityWithWindings(c, t.pinned.problem, t.pinned.point, t.q, t.w);
  } catch (const RuntimeStop&) {
    return std::nan("");
  }
}

// How near a trial comes to holding: it holds, else fails the requirements only, else fails to
// fit only, else overheats; within a rank, the cooler, the less misfit, the less violation of
// the requirements, then the better score.
bool Nearer(const Trial& a, const Trial& b) {
  const auto rank = [](const Trial& t) {
    if (!t.usable) return 0;
    if (!t.cool) return 1;
    if (!t.fits) return 2;
    if (!t.requirementsMet) return 3;
    return 4;
  };
  if (rank(a) != rank(b)) return rank(a) > rank(b);
  if (rank(a) == 1) return a.w.t_built < b.w.t_built;
  if (rank(a) == 2)
    return a.w.wound.build - a.w.wound.window_build < b.w.wound.build - b.w.wound.window_build;
  if (rank(a) == 3 && a.violation != b.violation) return a.violation < b.violation;
  return a.score < b.score;
}

struct CoreSearch {
  const Problem& problem;
  const CoreShape& shape;
  Real GM;
  const WindingList& windings;
  const WindingOptions& winding;
  std::vector<SecondaryRating> ratings;  // of the problem's Pg and F, the same at every point
  std::span<const Constraint> requirements;
  long evaluations = 0;

  Trial At(Real b, Real j) {
    Trial t;
    ++evaluations;
    try {
      t.pinned = PinnedToCore(problem, shape, b, j);
      EvaluateModel(t.pinned.problem, GM, t.pinned.point, t.q);
      // The pinned model's window is the core's, so the windings are built into the core.
      t.w = DesignWindings(t.pinned.problem, t.pinned.point, t.q, windings, ratings, winding);
      // Windings whose drops keep the secondary below U2 cannot be wound for it.
      if (!ReachesU2(t.w)) RaiseStop(kStopInvalidOperation);
      // Kilograms, or cubic centimetres.
      const Real measure =
          CriterionMeasure(problem.params, problem.criterion, t.w.gk_built, t.q.gc);
      t.score = (problem.criterion == Criterion::kMass ? measure : measure * 1000).value;
    } catch (const RuntimeStop& stop) {
      t.stop = stop.code;
      return t;
    }
    t.usable = true;
    t.cool = t.w.t_built_met;
    t.fits = t.w.fits;
    t.requirementsMet = true;
    for (const Constraint& c : requirements) {
      const double value = RequirementValue(c, t);
      const double violation = SignedViolation(c, value);
      if (violation <= 0) continue;
      t.violation += std::isnan(violation) ? kNoValueViolation : violation;
      if (!t.requirementsMet) continue;
      t.requirementsMet = false;
      t.brokenRequirement = c.text + " (" + c.quantity.name + " " + Fixed(value, 4) + ")";
    }
    return t;
  }

  // Bisection in log j between a trial `met` at log j `metAt`, where `holds` is true, and log j
  // `failsAt`, where it is not: the trial nearest `failsAt` found to hold (`met` where none is).
  template <class Holds>
  Trial Bisect(Real b, Trial met, double& metAt, double failsAt, Holds holds) {
    for (int k = 0; k < kCurrentBisections; ++k) {
      const double mid = (metAt + failsAt) / 2;
      Trial t = At(b, std::exp(mid));
      if (holds(t)) {
        metAt = mid;
        met = std::move(t);
      } else {
        failsAt = mid;
      }
    }
    return met;
  }

  // The lightest design of the core at b: at the largest j of [jLo, jHi] that stays within t_max
  // and meets the requirements, bisected in log j. The requirements of the losses, the regulation
  // and the efficiency hold from some j down, as the overheat does, so the wires thicken from
  // the t_max limit until they hold; the fit is lost from some j down. Where no j holds, the
  // trial that comes nearest: the coolest where even it overheats; the lightest within t_max
  // where that does not fit (nor does any thicker wire); else the thickest wires that fit.
  Trial BestAt(Real b, Real jLo, Real jHi) {
    const auto cool = [](const Trial& t) { return t.usable && t.cool; };
    const auto coolAndMet = [](const Trial& t) { return t.usable && t.cool && t.requirementsMet; };
    const auto coolAndFits = [](const Trial& t) { return t.usable && t.cool && t.fits; };
    Trial hi = At(b, jHi);
    if (coolAndMet(hi)) return hi;
    Trial lo = At(b, jLo);
    double coolAt = std::log(jLo.value);
    const double hot = std::log(jHi.value);
    if (!lo.usable && hi.usable) {
      // Thick wire that the model cannot take (a ring's hole too small for its copper): the
      // least j at which it can, by bisection, is the coolest point.
      double usableAt = hot;
      lo = Bisect(b, hi, usableAt, coolAt, [](const Trial& t) { return t.usable; });
      coolAt = usableAt;
    }
    if (!cool(lo)) return lo;
    const double loAt = coolAt;
    const bool hiCool = cool(hi);
    double lightestAt = hiCool ? hot : loAt;
    Trial lightest = hiCool ? std::move(hi) : Bisect(b, lo, lightestAt, hot, cool);
    if (requirements.empty() || lightest.requirementsMet || !lightest.fits) return lightest;
    if (lo.requirementsMet) {
      double metAt = loAt;
      Trial met = Bisect(b, std::move(lo), metAt, lightestAt, coolAndMet);
      if (met.fits) return met;
      // Thick enough to meet them, too thick to fit: the thickest wires that fit come nearest.
      double fitsAt = lightestAt;
      return Bisect(b, std::move(lightest), fitsAt, metAt, coolAndFits);
    }
    if (lo.fits) return Nearer(lo, lightest) ? lo : lightest;
    double fitsAt = lightestAt;
    return Bisect(b, std::move(lightest), fitsAt, loAt, coolAndFits);
  }
};

bool Holds(const Trial& t) {
  return t.usable && t.cool && t.fits && t.requirementsMet;
}

CoreCheck Passed(std::string name) {
  return {std::move(name), true, {}};
}
CoreCheck Failed(std::string name, std::string reason) {
  return {std::move(name), false, std::move(reason)};
}

}  // namespace

std::string FailureText(const CoreDesign& d) {
  for (const CoreCheck& check : d.checks) {
    if (!check.passed) return check.reason;
  }
  return {};
}

std::vector<CoreDesign> CoreCandidates(const Problem& problem,
                                       std::span<const CatalogueCore> cores) {
  std::vector<CoreDesign> candidates;
  const ParameterSet& p = problem.params;
  for (const CatalogueCore& core : cores) {
    if (core.sizes.type != problem.type) continue;
    CoreDesign d;
    d.core = &core;
    d.shape = ShapeOf(core.sizes);
    // The model's own core volume, the same at any b and j of this core.
    const CoreShape& c = d.shape;
    const Real s = c.am * c.bm;
    const double volume = problem.type == TransformerType::kShell
                              ? ShellCoreVolume(c.x, c.z, s, c.am).value
                              : ToroidCoreVolume(RingMeanCircle(c.am, c.cok), s).value;
    d.size = problem.criterion == Criterion::kMass ? volume * (p.Kc * p.gc_density * 1000).value
                                                   : volume * (p.Kc * 1e6).value;
    candidates.push_back(std::move(d));
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CoreDesign& a, const CoreDesign& b) { return a.size < b.size; });
  return candidates;
}

void DesignOnCore(const Problem& problem, const WindingList& windings, const WindingOptions& winding,
                  std::span<const Constraint> requirements, CoreDesign& d) {
  const SearchBox& box = problem.box;
  const Real bLo = box.Lo[0], bHi = box.Hi[0];
  if (!(bLo > 0) || bHi < bLo) {
    d.checks = {Failed("induction", "no induction to work at: b_lo " + Fixed(bLo.value, 3) +
                                        " T, b_hi " + Fixed(bHi.value, 3) +
                                        " T (the material's limit)")};
    return;
  }
  Real jLo = std::min(box.Lo[1], box.Hi[1]), jHi = std::max(box.Lo[1], box.Hi[1]);
  CoreSearch search{problem, d.shape, 0, windings, winding, {}, requirements};
  try {
    search.GM = FrequencyLossCoefficient(problem.params);
    search.ratings = RateSecondaries(problem, windings, winding);
  } catch (const RuntimeStop& stop) {
    d.checks = {Failed("model", "the model stops with code " + std::to_string(stop.code))};
    return;
  }
  if (!(jLo > 0)) jLo = jHi / 100;

  std::optional<Trial> best;
  int bestGrid = 0;
  const auto consider = [&](Trial t, int grid) {
    if (!best || Nearer(t, *best)) {
      best = std::move(t);
      bestGrid = grid;
    }
  };
  const auto bAt = [&](double share) { return bLo + (bHi - bLo) * share; };
  const int grid = bHi == bLo ? 1 : kInductionGrid;
  for (int k = 0; k < grid; ++k) {
    consider(search.BestAt(bAt(grid == 1 ? 0 : double(k) / (grid - 1)), jLo, jHi), k);
  }
  if (grid > 1) {
    const double from = std::max(0, bestGrid - 1) / double(grid - 1);
    const double to = std::min(grid - 1, bestGrid + 1) / double(grid - 1);
    for (int k = 1; k <= kInductionRefine; ++k) {
      consider(search.BestAt(bAt(from + (to - from) * k / (kInductionRefine + 1)), jLo, jHi),
               bestGrid);
    }
  }
  d.evaluations = search.evaluations;

  const Trial& t = *best;
  const ParameterSet& p = problem.params;
  d.checks = {Passed("induction")};
  if (!t.usable) {
    d.checks.push_back(Failed("model", "the model or the windings stop with code " +
                                           std::to_string(t.stop) +
                                           " at every point tried (as a ring's hole that cannot "
                                           "take the copper does)"));
    return;
  }
  d.designed = true;
  d.pinned = t.pinned.problem;
  d.design.point = t.pinned.point;
  d.design.q = t.q;
  d.design.evaluations = d.evaluations;
  // What the summary says of a free design does not apply as it is: the overheat that counts is
  // the one as built, and b at b_hi is the material's limit, not a box to widen.
  d.design.summary = SummarizeDesign(t.pinned.problem, t.pinned.point, t.q);
  d.design.summary.tMet = t.cool;
  d.design.summary.onLo = {};
  d.design.summary.onHi = {};
  d.windings = t.w;
  d.score = t.score;
  d.massBuilt = (t.q.gc + t.w.gk_built).value;
  d.outer = OuterSizesOf(d.core->sizes, t.w.wound);
  d.checks.push_back(t.cool
                         ? Passed("overheat")
                         : Failed("overheat", "overheats: t_built " + Fixed(t.w.t_built.value, 1) +
                                                  " degC at the coolest, t_max " +
                                                  Fixed(p.t_max.value, 1) + " degC"));
  if (!t.cool) return;
  const std::string misfit =
      t.w.wound.toroid
          ? "leave a hole of " + Fixed(t.w.wound.hole_left.value, 1) + " mm in the " +
                Fixed(d.core->sizes.inner, 1) + " mm ring, less than the least hole, " +
                Fixed(LeastHole(d.core->sizes.inner, winding.build).value, 1) + " mm"
          : "build " + Fixed(t.w.wound.build.value, 1) + " mm in the " +
                Fixed(t.w.wound.window_build.value, 1) + " mm window";
  const std::string which = requirements.empty() || !t.requirementsMet
                                ? "the windings that stay within t_max "
                                : "the windings that stay within t_max and meet the requirements ";
  d.checks.push_back(t.fits ? Passed("fit") : Failed("fit", "does not fit: " + which + misfit));
  if (!t.fits) return;
  d.checks.push_back(t.requirementsMet
                         ? Passed("requirement")
                         : Failed("requirement", "requirement not met: " + t.brokenRequirement +
                                                     " at the wires that come nearest"));
  d.holds = Holds(t);
}

CoreChoice ChooseCore(const Problem& problem, std::span<const CatalogueCore> cores,
                      const WindingList& windings, const WindingOptions& winding,
                      std::span<const Constraint> requirements, int keep) {
  CoreChoice choice;
  choice.cores = CoreCandidates(problem, cores);
  std::vector<double> scores;  // of the cores that hold, the least first
  const std::size_t kept = static_cast<std::size_t>(std::max(keep, 1));
  for (CoreDesign& d : choice.cores) {
    if (scores.size() >= kept && d.size > scores[kept - 1]) break;
    DesignOnCore(problem, windings, winding, requirements, d);
    ++choice.designed;
    choice.evaluations += d.evaluations;
    if (!d.holds) continue;
    choice.ranking.push_back(static_cast<int>(&d - choice.cores.data()));
    scores.insert(std::upper_bound(scores.begin(), scores.end(), d.score), d.score);
  }
  std::stable_sort(choice.ranking.begin(), choice.ranking.end(), [&](int a, int b) {
    return choice.cores[static_cast<std::size_t>(a)].score <
           choice.cores[static_cast<std::size_t>(b)].score;
  });
  if (!choice.ranking.empty()) choice.best = choice.ranking.front();
  return choice;
}

}  // namespace trafo
