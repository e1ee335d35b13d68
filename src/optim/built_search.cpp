#include "optim/built_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "model/evaluate_model.h"
#include "model/laws.h"
#include "model/wire_series.h"
#include "optim/box_scaling.h"
#include "support/break_flag.h"
#include "support/stop.h"

namespace trafo {
namespace {

// What the choice of the result sees of one evaluated point.
struct Verdict {
  bool usable = false;
  double obj = 0;        // the as-built criterion
  double violation = 0;  // sum of the relative violations: overheat, fit, constraints
  bool overheats = false, misfits = false, breaks = false;
};

// A before b: a point that meets every limit before one that does not; then the lesser criterion
// among those that do, the lesser violation (then criterion) among those that do not.
bool Better(const Verdict& a, const Verdict& b) {
  if (a.usable != b.usable) return a.usable;
  const bool metA = a.violation == 0, metB = b.violation == 0;
  if (metA != metB) return metA;
  if (!metA && a.violation != b.violation) return a.violation < b.violation;
  return a.obj < b.obj;
}

struct Trial {
  DesignVector point;
  Verdict verdict;
};

struct Search {
  Search(const Problem& p, std::span<const Constraint> c, const BuiltTarget& t)
      : problem(p),
        constraints(c),
        target(t),
        GM(FrequencyLossCoefficient(p.params)),
        ratings(RateSecondaries(p, t.windings, t.options)) {}

  const Problem& problem;
  std::span<const Constraint> constraints;
  const BuiltTarget& target;
  Real GM;
  std::vector<SecondaryRating> ratings;  // the same at every point
  const CancelToken* cancel = &ProcessBreakToken();
  const BuiltOptions* options = nullptr;
  long evaluations = 0;
  std::optional<Trial> best;
  std::optional<RuntimeStop> firstStop;

  Verdict Judge(const DesignVector& v) {
    const ParameterSet& p = problem.params;
    DesignQuantities q;
    EvaluateModel(problem, GM, v, q);
    if (!DescribesTransformer(problem.type, v, q) || !(q.kpd > 0)) return {};
    const Windings w = DesignWindings(problem, v, q, target.windings, ratings, target.options);
    if (!(w.kpd_built > 0) || !ReachesU2(w)) return {};
    Verdict verdict;
    verdict.usable = true;
    verdict.obj = CriterionValue(p, problem.criterion, w.gk_built, q.gc).value;
    const double t_max = p.t_max.value;
    if (w.t_built.value > t_max) {
      verdict.overheats = true;
      verdict.violation += (w.t_built.value - t_max) / std::max(std::fabs(t_max), 1.0);
    }
    if (!w.fits) {
      verdict.misfits = true;
      const double allowed = w.wound.window_build.value;
      const double over = allowed > 0 ? (w.wound.build.value - allowed) / allowed : 1.0;
      verdict.violation += std::max(over, 1e-3);
    }
    for (const Constraint& c : constraints) {
      const double broken = SignedViolation(c, QuantityWithWindings(c, problem, v, q, w));
      if (!std::isfinite(broken)) return {};
      if (broken > 0) {
        verdict.breaks = true;
        verdict.violation += broken;
      }
    }
    return verdict;
  }

  Verdict Evaluate(const DesignVector& v) {
    if (++evaluations % options->breakLook == 0) HonourCancel(*cancel);
    Verdict verdict;
    try {
      verdict = Judge(v);
    } catch (const RuntimeStop& stop) {
      if (!firstStop) firstStop = stop;
      return {};
    }
    if (verdict.usable && (!best || Better(verdict, best->verdict))) best = Trial{v, verdict};
    return verdict;
  }
};

// Element `index` of the Halton sequence of prime `base`, in [0, 1).
double Halton(int index, int base) {
  double f = 1, r = 0;
  for (int i = index; i > 0; i /= base) {
    f /= base;
    r += f * (i % base);
  }
  return r;
}

// The current densities (A/mm2) in [jlo, jhi] at which a winding of current I, run at f times j,
// needs exactly a standard section: below each the next thicker wire (or one strand more).
void AddWireSteps(double I, double f, double F, double jlo, double jhi, std::vector<double>& js) {
  const double largest = LargestStrandDiameter(F).value;
  double strand = kWireDiameters.front();
  for (const double d : kWireDiameters) {
    if (d > largest) break;
    strand = d;
    const double j = I / (f * std::numbers::pi / 4 * d * d);
    if (j >= jlo && j <= jhi) js.push_back(j);
  }
  const double a = std::numbers::pi / 4 * strand * strand;
  for (double n = 2;; ++n) {
    const double j = I / (f * n * a);
    if (j < jlo || n > 1e6) break;
    if (j <= jhi) js.push_back(j);
  }
}

// The shapes of the box: the free shape coordinates scaled to [0, 1], and at each the best j.
struct Shapes {
  Search& s;
  OrderedBox box;
  DesignVector pinned;
  std::array<int, 4> free{};
  int n = 0;
  std::vector<double> tops;  // the tops of the ranges of j, descending

  DesignVector Shape(const std::vector<double>& u) const {
    DesignVector v = pinned;
    for (int i = 0; i < n; ++i) v[free[i]] = AtShare(box, free[i], u[i]);
    return v;
  }
  std::vector<double> Scaled(const DesignVector& v) const {
    std::vector<double> u(n);
    for (int i = 0; i < n; ++i) u[i] = ShareOf(box, free[i], v[free[i]].value);
    return u;
  }

  // The best verdict of shape u over j; `coarse`, for a survey, at the tops of the ranges alone.
  Verdict Value(const std::vector<double>& u, bool coarse = false) {
    DesignVector v = Shape(u);
    Verdict bestHere;
    int belowMet = -1;
    for (std::size_t i = 0; i < tops.size(); ++i) {
      v[1] = tops[i];
      Verdict top = s.Evaluate(v);
      if (coarse) {
        if (Better(top, bestHere)) bestHere = top;
        if (bestHere.usable && bestHere.violation == 0 && belowMet < 0) belowMet = 0;
        if (belowMet >= 0 && ++belowMet > 1) break;
        continue;
      }
      // The range's foot, just above the next top, with the same wires: where the copper weighs
      // more than the core, the larger core of fewer turns there is the lighter transformer.
      const double foot = i + 1 < tops.size() ? tops[i + 1] * (1 + 1e-9) : box.lo[1].value;
      if (top.usable && top.violation == 0 && foot < tops[i]) {
        v[1] = foot;
        const Verdict footVerdict = s.Evaluate(v);
        if (Better(footVerdict, top)) top = footVerdict;
      } else if (top.usable && top.violation > 0) {
        if (foot < tops[i]) {
          v[1] = foot;
          Verdict footVerdict = s.Evaluate(v);
          double metJ = foot;
          if (!(footVerdict.usable && footVerdict.violation == 0)) {
            // Where the core's loss rules, a larger core heats more: the range may meet the limits
            // in its middle only.
            v[1] = std::sqrt(foot * tops[i]);
            const Verdict middle = s.Evaluate(v);
            if (middle.usable && middle.violation == 0) footVerdict = middle, metJ = v[1].value;
          }
          if (footVerdict.usable && footVerdict.violation == 0) {
            double met = metJ, broken = tops[i];
            Verdict metVerdict = footVerdict;
            for (int step = 0; step < s.options->wallSteps; ++step) {
              v[1] = met + (broken - met) / 2;
              const Verdict mid = s.Evaluate(v);
              if (mid.usable && mid.violation == 0) {
                met = v[1].value, metVerdict = mid;
              } else {
                broken = v[1].value;
              }
            }
            top = metVerdict;
          } else if (Better(footVerdict, top)) {
            top = footVerdict;
          }
        }
      }
      if (Better(top, bestHere)) bestHere = top;
      if (bestHere.usable && bestHere.violation == 0 && belowMet < 0) belowMet = 0;
      if (belowMet >= 0 && ++belowMet > s.options->rangesBelowFirstMet) break;
    }
    return bestHere;
  }

  // A compass search from u.
  void Compass(std::vector<double> u) {
    Verdict current = Value(u);
    int shapes = 1;
    for (double step = s.options->firstStep;
         step >= s.options->lastStep && shapes < s.options->compassShapes;) {
      bool moved = false;
      for (int i = 0; i < n && !moved && shapes < s.options->compassShapes; ++i) {
        for (const double direction : {+1.0, -1.0}) {
          std::vector<double> trial = u;
          trial[i] = std::clamp(u[i] + direction * step, 0.0, 1.0);
          if (trial[i] == u[i]) continue;
          const Verdict verdict = Value(trial);
          ++shapes;
          if (Better(verdict, current)) {
            u = std::move(trial), current = verdict, moved = true;
            break;
          }
        }
      }
      if (!moved) step /= 2;
    }
  }
};

// The closing search: a compass search over the free shape coordinates and j together from the
// best point found, for a best j inside a range (where a turn more or less, not a wire, changes).
void Polish(Search& s, const Shapes& shapes) {
  if (!s.best) return;
  std::vector<int> free(shapes.free.begin(), shapes.free.begin() + shapes.n);
  if (shapes.box.lo[1] < shapes.box.hi[1]) free.push_back(1);
  DesignVector point = s.best->point;
  Verdict current = s.best->verdict;
  int evaluations = 0;
  for (double step = s.options->polishFirstStep;
       step >= s.options->polishLastStep && evaluations < s.options->polishPoints;) {
    bool moved = false;
    for (std::size_t i = 0; i < free.size() && !moved; ++i) {
      const int k = free[i];
      for (const double direction : {+1.0, -1.0}) {
        const double u =
            std::clamp(ShareOf(shapes.box, k, point[k].value) + direction * step, 0.0, 1.0);
        DesignVector trial = point;
        trial[k] = AtShare(shapes.box, k, u);
        if (trial[k] == point[k]) continue;
        const Verdict verdict = s.Evaluate(trial);
        ++evaluations;
        if (Better(verdict, current)) {
          point = trial, current = verdict, moved = true;
          break;
        }
      }
    }
    if (!moved) step /= 2;
  }
}

}  // namespace

BuiltDesign DesignBuilt(const Problem& problem, std::span<const Constraint> constraints,
                        const BuiltTarget& target) {
  return DesignBuilt(problem, constraints, target, ProcessBreakToken(), BuiltOptions{});
}

BuiltDesign DesignBuilt(const Problem& problem, std::span<const Constraint> constraints,
                        const BuiltTarget& target, const CancelToken& cancel,
                        const BuiltOptions& options) {
  const ParameterSet& p = problem.params;
  Search s(problem, constraints, target);
  s.cancel = &cancel;
  s.options = &options;
  // The continuous thorough design and the legacy design inside it: starts, and candidates.
  const Design thorough = DesignThorough(problem, {}, cancel).design;
  const Design legacy = DesignTransformer(problem, cancel);
  s.evaluations += thorough.evaluations + legacy.evaluations;
  s.Evaluate(thorough.point);
  s.Evaluate(legacy.point);

  Shapes shapes{s, InOrder(problem.box), {}, {}, 0, {}};
  shapes.pinned = shapes.box.lo;
  const bool toroid = problem.type == TransformerType::kToroidal;
  if (toroid) shapes.pinned[4] = thorough.point.z();
  for (const int k : {0, 2, 3, 4}) {
    if (shapes.box.lo[k] < shapes.box.hi[k] && !(toroid && k == 4)) shapes.free[shapes.n++] = k;
  }
  // The tops of the ranges of j: where either wire steps, and the upper bound of j.
  const double jlo = shapes.box.lo[1].value, jhi = shapes.box.hi[1].value;
  std::vector<double> steps;
  if (jlo < jhi) {
    const std::vector<Real> currents = RatedCurrents(problem, target.windings, target.options);
    for (std::size_t k = 0; k < currents.size(); ++k) {
      const Real ratio = k == 0 ? Real{1} : 1.05 * p.R;
      AddWireSteps(currents[k].value, ratio.value, p.F.value, jlo, jhi, steps);
    }
  }
  std::sort(steps.begin(), steps.end(), std::greater<>());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  shapes.tops.push_back(jhi);
  const std::size_t kept = std::min(steps.size(), s.options->mostRanges);
  for (std::size_t i = 0; i < kept; ++i) {
    const double j = steps[i * steps.size() / kept];
    if (j < shapes.tops.back()) shapes.tops.push_back(j);
  }

  if (shapes.n == 0) {
    shapes.Value({});
  } else {
    std::vector<std::vector<double>> starts = {shapes.Scaled(thorough.point),
                                               shapes.Scaled(legacy.point)};
    struct SurveyShape {
      Verdict verdict;
      std::vector<double> u;
    };
    std::vector<SurveyShape> survey;
    constexpr int kPrimes[4] = {2, 3, 5, 7};
    for (int index = 1; index <= s.options->surveyShapesPerCoordinate * shapes.n; ++index) {
      std::vector<double> u(shapes.n);
      for (int i = 0; i < shapes.n; ++i) u[i] = Halton(index, kPrimes[i]);
      survey.push_back({shapes.Value(u, true), std::move(u)});
    }
    std::stable_sort(survey.begin(), survey.end(), [](const SurveyShape& a, const SurveyShape& b) {
      return Better(a.verdict, b.verdict);
    });
    const std::size_t wanted = starts.size() + s.options->surveyStarts;
    for (const SurveyShape& g : survey) {
      if (starts.size() >= wanted) break;
      const bool apart = std::all_of(starts.begin(), starts.end(), [&](const auto& start) {
        double distance = 0;
        for (int i = 0; i < shapes.n; ++i)
          distance = std::max(distance, std::fabs(start[i] - g.u[i]));
        return distance >= s.options->distinctStart;
      });
      if (apart) starts.push_back(g.u);
    }
    for (const std::vector<double>& start : starts) shapes.Compass(start);
    Polish(s, shapes);
  }

  if (!s.best) {
    if (s.firstStop) throw *s.firstStop;
    RaiseStop(kStopInvalidOperation);
  }
  BuiltDesign result;
  ConstrainedDesign& c = result.constrained;
  c.design.point = s.best->point;
  if (toroid) c.design.point[4] = thorough.point.z();
  ++s.evaluations;
  EvaluateModel(problem, s.GM, c.design.point, c.design.q);
  c.design.evaluations = s.evaluations;
  c.design.summary = SummarizeDesign(problem, c.design.point, c.design.q);
  const Verdict& verdict = s.best->verdict;
  c.violation = verdict.violation;
  c.constraintsMet = verdict.violation == 0;
  c.design.summary.requirementsBroken = !c.constraintsMet;
  // The overheat this design answers for is the one as built, not the model's t.
  c.design.summary.tMet = !verdict.overheats;
  result.overheats = verdict.overheats;
  result.misfits = verdict.misfits;
  result.breaksRequirements = verdict.breaks;
  return result;
}

double AsBuiltCriterion(const Problem& problem, const DesignVector& point,
                        const DesignQuantities& q, const BuiltTarget& target) {
  const Windings w = DesignWindings(problem, point, q, target.windings, target.options);
  return CriterionValue(problem.params, problem.criterion, w.gk_built, q.gc).value;
}

TradeOffFront DesignBuiltFront(const Problem& problem, const Quantity& quantity, int count,
                               std::span<const Constraint> constraints, const BuiltTarget& target,
                               const CancelToken& cancel) {
  count = std::max(count, 2);
  const bool higher = quantity.higherIsBetter;
  const Bound bound = higher ? Bound::kAtLeast : Bound::kAtMost;
  const auto better = [&](double a, double b) { return higher ? a > b : a < b; };
  const auto valueAt = [&](const Design& d) { return quantity.value(problem, d.point, d.q); };
  const BuiltDesign first = DesignBuilt(problem, constraints, target, cancel);
  const double from = valueAt(first.constrained.design);
  double to = from;
  const TradeOffFront model = DesignTradeOffFront(problem, quantity, 2, constraints, cancel);
  if (!model.points.empty() && better(model.points.back().value, from)) {
    to = model.points.back().value;
  }
  TradeOffFront front;
  std::vector<Constraint> all(constraints.begin(), constraints.end());
  all.push_back({quantity, bound, from, ""});
  for (int i = 0; i < count; ++i) {
    FrontPoint point;
    point.limit = i == count - 1 ? to : from + (to - from) * i / (count - 1);
    all.back().limit = point.limit;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.17g", point.limit);
    all.back().text = quantity.name + (bound == Bound::kAtLeast ? ">=" : "<=") + limit;
    const BuiltDesign built = i == 0 ? first : DesignBuilt(problem, all, target, cancel);
    point.result = built.constrained;
    const Design& d = point.result.design;
    point.value = valueAt(d);
    point.criterion = AsBuiltCriterion(problem, d.point, d.q, target);
    point.usable =
        !built.overheats && !built.misfits && ViolationSum(constraints, problem, d.point, d.q) == 0;
    front.points.push_back(point);
  }
  for (FrontPoint& p : front.points) {
    if (!p.usable) continue;
    for (const FrontPoint& other : front.points) {
      if (&other == &p || !other.usable) continue;
      const bool noWorse = other.criterion <= p.criterion && !better(p.value, other.value);
      const bool strictly = other.criterion < p.criterion || better(other.value, p.value);
      if (noWorse && strictly) p.dominated = true;
    }
    if (p.dominated) ++front.dominated;
  }
  return front;
}

std::string BrokenText(const BuiltDesign& design) {
  std::string text;
  const auto add = [&](bool broken, const char* name) {
    if (!broken) return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(design.misfits, "fit");
  add(design.overheats, "overheat as built");
  add(design.breaksRequirements, "requirements");
  return text;
}

}  // namespace trafo
