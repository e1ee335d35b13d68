#include "optim/trade_off_front.h"

#include <nlopt.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "model/evaluate_model.h"
#include "optim/box_scaling.h"
#include "optim/nlopt_run.h"
#include "optim/unusable_point.h"

namespace trafo {
namespace {

// The search for the best value of the quantity: COBYLA (Powell 1994) on the five design
// variables scaled to [0, 1], with t <= t_max and the constraints as its constraints, from the
// best design and from the fractions 0.1 ... 0.9 of the box's diagonal. The end of the front
// lies where the box or the overheat stops the quantity, usually at a corner of the box or on the
// wall, which a local search of the whole design vector reaches from anywhere near. Its tunables
// are FrontOptions.

struct BestSearch {
  BestSearch(const Problem& p, const Quantity& name, std::span<const Constraint> c,
             const CancelToken& token)
      : problem(p),
        quantity(name),
        constraints(c),
        cancel(token),
        GM(FrequencyLossCoefficient(p.params)) {}

  const Problem& problem;
  const Quantity& quantity;
  std::span<const Constraint> constraints;
  const CancelToken& cancel;  // looked at every evaluation: the search ends with BreakRequest
  Real GM;
  OrderedBox box;
  NloptRun nlopt;

  // The point last evaluated: COBYLA asks for the value and the constraints at the same point.
  std::vector<double> last;
  bool usable = false;
  double goal = 0;                 // the quantity, negated where a higher value is better
  std::vector<double> conditions;  // t / t_max - 1, then each constraint's relative violation

  std::optional<DesignVector> best;  // the best point that meets t_max and every constraint
  double bestGoal = 0;
  long evaluations = 0;

  DesignVector Point(const double* u) const {
    DesignVector v;
    for (int k = 0; k < kDesignVariables; ++k) {
      v[k] = AtShare(box, k, u[k]);
    }
    return v;
  }

  void At(const double* u) {
    if (last.size() == kDesignVariables && std::equal(last.begin(), last.end(), u)) return;
    HonourCancel(cancel);
    last.assign(u, u + kDesignVariables);
    ++evaluations;
    const DesignVector v = Point(u);
    DesignQuantities q;
    conditions.assign(constraints.size() + 1, 0.0);
    try {
      EvaluateModel(problem, GM, v, q);
      usable = DescribesTransformer(problem.type, v, q);
      if (usable) {
        const double value = quantity.value(problem, v, q);
        goal = quantity.higherIsBetter ? -value : value;
        conditions[0] = q.t.value / problem.params.t_max.value - 1;
        for (std::size_t i = 0; i < constraints.size(); ++i) {
          const Constraint& c = constraints[i];
          conditions[i + 1] = SignedViolation(c, c.quantity.value(problem, v, q));
        }
        usable = std::isfinite(goal);
      }
    } catch (const RuntimeStop&) {
      usable = false;
    }
    if (!usable) {
      std::fill(conditions.begin(), conditions.end(), kUnusable);
      return;
    }
    const bool met =
        q.t <= problem.params.t_max && q.kpd.value > 0 &&
        std::all_of(conditions.begin() + 1, conditions.end(), [](double r) { return r <= 0; });
    if (met && (!best || goal < bestGoal)) best = v, bestGoal = goal;
  }
};

double BestGoal(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  auto& s = *static_cast<BestSearch*>(data);
  return s.nlopt.Guarded(
      [&] {
        s.At(u);
        return s.usable ? s.goal : kUnusable;
      },
      kUnusable);
}
void BestConditions(unsigned m, double* result, unsigned /*n*/, const double* u,
                    double* /*gradient*/, void* data) {
  auto& s = *static_cast<BestSearch*>(data);
  s.nlopt.Guarded(
      [&] {
        s.At(u);
        std::copy_n(s.conditions.begin(), m, result);
        return 0.0;
      },
      0.0);
}

// The best point of the quantity that the search finds, starting also from `from`, and the
// evaluations it took.
std::pair<std::optional<DesignVector>, long> BestPoint(
    const Problem& problem, const Quantity& quantity, std::span<const Constraint> constraints,
    const DesignVector& from, const CancelToken& cancel, const FrontOptions& options) {
  BestSearch s(problem, quantity, constraints, cancel);
  s.box = InOrder(problem.box);
  std::vector<std::vector<double>> starts;
  std::vector<double> u(kDesignVariables);
  for (int k = 0; k < kDesignVariables; ++k) u[k] = ShareOf(s.box, k, from[k].value);
  starts.push_back(u);
  for (int i = 1; i <= options.diagonalStarts; ++i) starts.emplace_back(kDesignVariables, i / 10.0);
  for (const std::vector<double>& start : starts) {
    nlopt::opt search(nlopt::LN_COBYLA, kDesignVariables);
    search.set_lower_bounds(std::vector<double>(kDesignVariables, 0.0));
    search.set_upper_bounds(std::vector<double>(kDesignVariables, 1.0));
    search.set_maxeval(options.bestEvaluations);
    search.set_xtol_abs(options.bestXtol);
    search.set_initial_step(options.bestFirstStep);
    search.set_min_objective(BestGoal, &s);
    search.add_inequality_mconstraint(BestConditions, &s,
                                      std::vector<double>(constraints.size() + 1, 0.0));
    s.nlopt.Run(search, start);
  }
  return {s.best, s.evaluations};
}

std::string Shortest(double x) {
  char text[32];
  const auto [end, fault] = std::to_chars(text, text + sizeof text, x);
  return std::string(text, fault == std::errc() ? end : text);
}

bool Better(const Quantity& quantity, double a, double b) {
  return quantity.higherIsBetter ? a > b : a < b;
}

}  // namespace

TradeOffFront DesignTradeOffFront(const Problem& problem, const Quantity& quantity, int count,
                                  std::span<const Constraint> constraints) {
  return DesignTradeOffFront(problem, quantity, count, constraints, ProcessBreakToken(),
                             FrontOptions{});
}

TradeOffFront DesignTradeOffFront(const Problem& problem, const Quantity& quantity, int count,
                                  std::span<const Constraint> constraints,
                                  const CancelToken& cancel, const FrontOptions& options) {
  count = std::max(count, 2);
  const Bound bound = quantity.higherIsBetter ? Bound::kAtLeast : Bound::kAtMost;
  const ConstrainedDesign first = DesignThorough(problem, constraints, cancel);
  const auto valueAt = [&](const Design& d) { return quantity.value(problem, d.point, d.q); };
  const double from = valueAt(first.design);
  // The far end: the best value found, where it is better than that of the best design.
  double to = from;
  std::optional<ConstrainedDesign> farthest;
  const auto [point, evaluations] =
      BestPoint(problem, quantity, constraints, first.design.point, cancel, options);
  if (point) {
    ConstrainedDesign far;
    far.design.point = *point;
    EvaluateModel(problem, FrequencyLossCoefficient(problem.params), *point, far.design.q);
    far.design.evaluations = evaluations + 1;
    far.design.summary = SummarizeDesign(problem, *point, far.design.q);
    const double value = valueAt(far.design);
    if (Better(quantity, value, from)) to = value, farthest = far;
  }

  TradeOffFront front;
  std::vector<Constraint> all(constraints.begin(), constraints.end());
  all.push_back({quantity, bound, from, ""});
  for (int i = 0; i < count; ++i) {
    FrontPoint point;
    point.limit = i == count - 1 ? to : from + (to - from) * i / (count - 1);
    all.back().limit = point.limit;
    all.back().text =
        quantity.name + (bound == Bound::kAtLeast ? ">=" : "<=") + Shortest(point.limit);
    point.result = i == 0 ? first : DesignThorough(problem, all, cancel);
    // At the far end the thorough design may miss the narrow corner that the best value leaves;
    // the point that reached it stands in for it then, or where it is lighter.
    if (i == count - 1 && farthest) {
      const ConstrainedDesign& far = *farthest;
      const bool thoroughMet = point.result.constraintsMet;
      if (!thoroughMet || far.design.q.obj < point.result.design.q.obj) {
        point.result = far;
        point.result.violation = ViolationSum(all, problem, far.design.point, far.design.q);
        point.result.constraintsMet = point.result.violation == 0;
        point.result.design.summary.requirementsBroken = !point.result.constraintsMet;
      }
    }
    const Design& d = point.result.design;
    point.value = valueAt(d);
    point.criterion = d.q.obj.value;
    point.usable =
        d.q.t <= problem.params.t_max && ViolationSum(constraints, problem, d.point, d.q) == 0;
    front.points.push_back(point);
  }
  for (FrontPoint& p : front.points) {
    if (!p.usable) continue;
    for (const FrontPoint& other : front.points) {
      if (&other == &p || !other.usable) continue;
      const double objP = p.criterion, objO = other.criterion;
      const bool noWorse = objO <= objP && !Better(quantity, p.value, other.value);
      const bool better = objO < objP || Better(quantity, other.value, p.value);
      if (noWorse && better) p.dominated = true;
    }
    if (p.dominated) ++front.dominated;
  }
  return front;
}

}  // namespace trafo
