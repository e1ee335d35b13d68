#include "optim/thorough_search.h"

#include <nlopt.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "model/evaluate_model.h"
#include "optim/box_scaling.h"
#include "optim/multi_start.h"
#include "optim/nlopt_run.h"
#include "optim/objective.h"
#include "optim/search_settings.h"
#include "optim/unusable_point.h"

namespace trafo {
namespace {

// What the choice of the result sees of one evaluated design point.
struct Verdict {
  double obj = 0;
  double t = 0;
  // The overheat that the searches aim at t_max: t itself without constraints, else also
  // t_max + |t_max| r for each constraint's relative violation r, so that it stays at or below
  // t_max exactly where the point meets the overheat limit and every constraint.
  double heat = 0;
  double violation = 0;   // the sum of the constraints' positive relative violations
  bool transmits = true;  // kpd > 0: a point that the result may be
};

// The best point so far.
struct Trial {
  DesignVector point;
  Verdict verdict;
};

// What the searches see of a point: its criterion and its heat.
struct Sample {
  double obj = 0;
  double heat = 0;
};

// The evaluations of one design and the best point among them.
struct Search {
  Search(const Problem& p, std::span<const Constraint> c, const ThoroughOptions& o,
         const CancelToken& token)
      : problem(p),
        constraints(c),
        options(o),
        cancel(token),
        GM(FrequencyLossCoefficient(p.params)),
        t_max(p.params.t_max.value),
        heatScale(std::max(std::fabs(t_max), 1.0)),
        violations(c.size()) {}

  const Problem& problem;
  std::span<const Constraint> constraints;
  const ThoroughOptions& options;
  const CancelToken& cancel;  // looked at every evaluation: a search ends with BreakRequest
  Real GM;  // Fv = Fn stops here, before anything is evaluated, as in the legacy design
  double t_max;
  double heatScale;                // degrees per unit of relative violation in `heat`
  std::vector<double> violations;  // each constraint's signed relative violation at the last point
  long evaluations = 0;
  std::optional<Trial> best;
  std::optional<RuntimeStop> firstStop;  // what to raise if no point can be evaluated
  NloptRun nlopt;                        // the NLopt search under way

  // A point that meets t_max beats one that overheats; then the one that breaks the constraints
  // less; then the one with the lesser penalised value (the criterion where t_max is met). Strict,
  // so the earliest of equals stays.
  bool Better(const Verdict& a, const Verdict& b) const {
    const bool coolA = a.t <= t_max, coolB = b.t <= t_max;
    if (coolA != coolB) return coolA;
    if (a.violation != b.violation) return a.violation < b.violation;
    return Penalised(a.obj, a.t, t_max) < Penalised(b.obj, b.t, t_max);
  }
  // The verdict on a point that the model evaluated, or none where it is no design. May raise the
  // run-time stop where a constrained quantity faults.
  std::optional<Verdict> Judge(const DesignVector& v, const DesignQuantities& q) {
    if (!DescribesTransformer(problem.type, v, q)) return std::nullopt;  // left out as a fault
    Verdict trial{q.obj.value, q.t.value, q.t.value, 0, q.kpd.value > 0};
    for (std::size_t i = 0; i < constraints.size(); ++i) {
      const Constraint& c = constraints[i];
      violations[i] = SignedViolation(c, c.quantity.value(problem, v, q));
      if (!std::isfinite(violations[i])) return std::nullopt;
      trial.violation += std::max(0.0, violations[i]);
      trial.heat = std::max(trial.heat, t_max + heatScale * violations[i]);
    }
    return trial;
  }
  void Consider(const DesignVector& v, const Verdict& verdict) {
    if (!verdict.transmits) return;
    if (!best || Better(verdict, best->verdict)) best = Trial{v, verdict};
  }
  void Fault(const RuntimeStop& stop) {
    if (!firstStop) firstStop = stop;
  }

  // The model at v into q, judged and considered; none where it faults or is no design.
  std::optional<Sample> Evaluate(const DesignVector& v, DesignQuantities& q) {
    HonourCancel(cancel);
    ++evaluations;
    std::optional<Verdict> verdict;
    try {
      EvaluateModel(problem, GM, v, q);
      verdict = Judge(v, q);
    } catch (const RuntimeStop& stop) {
      Fault(stop);
      return std::nullopt;
    }
    if (!verdict) return std::nullopt;
    Consider(v, *verdict);
    return Sample{verdict->obj, verdict->heat};
  }
  std::optional<Sample> Evaluate(const DesignVector& v) {
    DesignQuantities q;
    return Evaluate(v, q);
  }
};

// A tunable's value for this search: `plain` without constraints, `constrained` with them.
int Tuned(const Search& s, int plain, int constrained) {
  return s.constraints.empty() ? plain : constrained;
}

// The legacy design's nine pattern searches on the penalised objective, over the box as given,
// with the same values, so the same path wherever the model does not fault. A fault makes the
// point the worst value instead of ending the design. Returns the legacy design's own record.
BestRecord RunLegacyStarts(Search& s, const CancelToken& cancel) {
  BestRecord record;
  DesignQuantities q;
  MultiStart(
      s.problem.box,
      [&](DesignVector v) {
        ++s.evaluations;
        Real value;
        std::optional<Verdict> verdict;
        try {
          value = Objective(s.problem, s.GM, v, q, record);
          verdict = s.Judge(v, q);
        } catch (const RuntimeStop& stop) {
          s.Fault(stop);
          return Real(kNoValue);
        }
        if (!verdict) return Real(kNoValue);
        s.Consider(v, *verdict);
        return value;
      },
      cancel);
  return record;
}

// The box seen as shapes: the free shape coordinates scaled to [0, 1], the others pinned, and j
// chosen at each shape by the wall solve.
struct Shapes {
  explicit Shapes(Search& search) : s(search) {}

  Search& s;
  int coolestSteps = Tuned(s, s.options.coolestSteps, s.options.coolestStepsConstrained);
  OrderedBox box;
  DesignVector pinned;        // the values of the coordinates that do not vary
  std::array<int, 4> free{};  // the free shape coordinates among b, x, y, z
  int n = 0;

  DesignVector Shape(const double* u) const {
    DesignVector v = pinned;
    for (int i = 0; i < n; ++i) {
      const int k = free[i];
      v[k] = AtShare(box, k, u[i]);
    }
    return v;
  }

  // The value of the best design of shape u: the criterion at the largest j of the box that
  // meets t_max, or, where no j does, the penalised value at the coolest j; kUnusable where the
  // model faults on the way.
  double Value(const double* u) {
    DesignVector v = Shape(u);
    double jlo = box.lo[1].value;
    const double jhi = box.hi[1].value;
    // The criterion falls with j, so a cool upper bound of j is the shape's best design.
    v[1] = jhi;
    std::optional<Sample> e = s.Evaluate(v);
    if (!e) return kUnusable;
    if (e->heat <= s.t_max) return e->obj;
    double hot = jhi, gHot = e->heat - s.t_max;
    v[1] = jlo;
    e = s.Evaluate(v);
    if (!e) {
      // A range of j that reaches j <= 0 faults at its lower end: the lowest usable j of the
      // points halfway, a quarter, ... of the range above it stands in for it.
      double usable = jhi;
      std::optional<Sample> eUsable;
      for (int i = 1; i <= s.options.usableSteps; ++i) {
        v[1] = jlo + (jhi - jlo) / std::ldexp(1.0, i);
        const std::optional<Sample> eTry = s.Evaluate(v);
        if (!eTry) break;
        usable = v[1].value, eUsable = eTry;
      }
      if (usable == jhi) return kUnusable;
      jlo = usable, e = eUsable;
    }
    double cool = jlo, gCool = e->heat - s.t_max, objCool = e->obj;
    if (gCool > 0 && !(jlo < jhi)) return Penalised(objCool, e->heat, s.t_max);  // j is pinned
    if (gCool > 0) {
      // Both ends overheat. At low j the core losses of a large core dominate and t falls with j,
      // at high j the winding losses and t rises: t has one minimum in j, found by golden section.
      constexpr double kGolden = 0.6180339887498949;
      double a = jlo, b = jhi;
      double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
      v[1] = c;
      std::optional<Sample> ec = s.Evaluate(v);
      if (!ec) return kUnusable;
      v[1] = d;
      std::optional<Sample> ed = s.Evaluate(v);
      if (!ed) return kUnusable;
      for (int i = 0; i < coolestSteps; ++i) {
        if (ec->heat <= ed->heat) {
          b = d, d = c, ed = ec;
          c = b - kGolden * (b - a);
          v[1] = c;
          if (!(ec = s.Evaluate(v))) return kUnusable;
        } else {
          a = c, c = d, ec = ed;
          d = a + kGolden * (b - a);
          v[1] = d;
          if (!(ed = s.Evaluate(v))) return kUnusable;
        }
        if (ec->heat <= s.t_max || ed->heat <= s.t_max) break;
      }
      const bool cIsCooler = ec->heat <= ed->heat;
      const Sample& coolest = cIsCooler ? *ec : *ed;
      if (coolest.heat > s.t_max) return Penalised(coolest.obj, coolest.heat, s.t_max);
      // Between the coolest point found and jhi the wall is crossed once.
      cool = cIsCooler ? c : d;
      gCool = coolest.heat - s.t_max;
      objCool = coolest.obj;
    }
    // The wall between cool (heat <= t_max) and hot, by regula falsi with the Illinois change
    // (Dowell and Jarratt 1971): the retained end's value is halved when it stays twice.
    int side = 0;
    for (int i = 0; i < s.options.wallSteps && hot - cool > s.options.wallTolerance * hot; ++i) {
      double j = (cool * gHot - hot * gCool) / (gHot - gCool);
      if (!(j > cool && j < hot)) j = cool + (hot - cool) / 2;
      if (!(j > cool && j < hot)) break;  // the bracket is down to neighbouring numbers
      v[1] = j;
      e = s.Evaluate(v);
      if (!e) return kUnusable;
      const double g = e->heat - s.t_max;
      if (g <= 0) {
        cool = j, gCool = g, objCool = e->obj;
        if (side == -1) gHot /= 2;
        side = -1;
      } else {
        hot = j, gHot = g;
        if (side == +1) gCool /= 2;
        side = +1;
      }
    }
    return objCool;
  }

  // The scaled coordinates of v's shape.
  std::vector<double> Scaled(const DesignVector& v) const {
    std::vector<double> u(n);
    for (int i = 0; i < n; ++i) u[i] = ShareOf(box, free[i], v[free[i]].value);
    return u;
  }
};

double ShapeValue(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  Shapes& shapes = *static_cast<Shapes*>(data);
  return shapes.s.nlopt.Guarded([&] { return shapes.Value(u); }, kUnusable);
}

// A local search of NLopt over the scaled box [0, 1]^n with the method's tolerances.
nlopt::opt LocalMethod(const ThoroughOptions& options, nlopt::algorithm algorithm, unsigned n,
                       int evaluations, double firstStep) {
  nlopt::opt local(algorithm, n);
  local.set_lower_bounds(std::vector<double>(n, 0.0));
  local.set_upper_bounds(std::vector<double>(n, 1.0));
  local.set_maxeval(evaluations);
  local.set_xtol_abs(options.localXtol);
  local.set_ftol_rel(options.localFtolRel);
  local.set_initial_step(firstStep);
  return local;
}

// One local search by BOBYQA from u over the free shape coordinates.
void LocalSearch(Shapes& shapes, std::vector<double> u) {
  nlopt::opt local = LocalMethod(
      shapes.s.options, nlopt::LN_BOBYQA, static_cast<unsigned>(shapes.n),
      Tuned(shapes.s, shapes.s.options.localShapes, shapes.s.options.localShapesConstrained),
      shapes.s.options.localFirstStep);
  local.set_min_objective(ShapeValue, &shapes);
  shapes.s.nlopt.Run(local, std::move(u));  // its points compete as evaluated
}

// The starts of the local searches: the shape of the best point of the legacy searches first, then
// the best grid shapes that lie apart from the starts already taken.
std::vector<std::vector<double>> Starts(Shapes& shapes) {
  std::vector<std::vector<double>> starts;
  if (shapes.s.best) starts.push_back(shapes.Scaled(shapes.s.best->point));
  struct GridShape {
    double value;
    std::vector<double> u;
  };
  std::vector<GridShape> grid;
  const int steps = shapes.coolestSteps;
  shapes.coolestSteps =
      Tuned(shapes.s, shapes.s.options.coolestSteps, shapes.s.options.coolestStepsConstrainedGrid);
  int count = 1;
  for (int i = 0; i < shapes.n; ++i) count *= shapes.s.options.gridLevels;
  for (int index = 0; index < count; ++index) {
    std::vector<double> u(shapes.n);
    for (int i = 0, rest = index; i < shapes.n; ++i, rest /= shapes.s.options.gridLevels) {
      u[i] = (rest % shapes.s.options.gridLevels + 0.5) / shapes.s.options.gridLevels;
    }
    const double value = shapes.Value(u.data());
    if (value < kUnusable) grid.push_back({value, std::move(u)});
  }
  shapes.coolestSteps = steps;
  std::stable_sort(grid.begin(), grid.end(),
                   [](const GridShape& a, const GridShape& b) { return a.value < b.value; });
  const std::size_t wanted = starts.size() + Tuned(shapes.s, shapes.s.options.gridStarts,
                                                   shapes.s.options.gridStartsConstrained);
  for (const GridShape& sample : grid) {
    if (starts.size() >= wanted) break;
    const bool apart = std::all_of(starts.begin(), starts.end(), [&](const auto& start) {
      double distance = 0;
      for (int i = 0; i < shapes.n; ++i)
        distance = std::max(distance, std::fabs(start[i] - sample.u[i]));
      return distance >= shapes.s.options.distinctStart;
    });
    if (apart) starts.push_back(sample.u);
  }
  return starts;
}

// The closing search: COBYLA (M. J. D. Powell, A direct search optimization method that models
// the objective and constraint functions by linear interpolation, in Advances in Optimization and
// Numerical Analysis, Kluwer 1994, 51-67) on the free coordinates with j among them and
// t <= t_max and the constraints as its constraints. It settles the designs where the shape's
// best j lies on the wall and on the bound of j at once: there the value of a shape has a kink
// that BOBYQA's quadratic models do not follow.
struct Polish {
  Search& s;
  const Shapes& shapes;
  std::vector<int> free;  // the free coordinates, j included
  DesignQuantities q;
  std::vector<double> violations;  // the constraints' signed relative violations at `last`
  std::vector<double> last;  // COBYLA asks for the criterion and the overheat at the same point
  bool usable = false;

  const DesignQuantities* At(const double* u) {
    const std::size_t n = free.size();
    if (last.size() == n && std::equal(last.begin(), last.end(), u)) {
      return usable ? &q : nullptr;
    }
    last.assign(u, u + n);
    DesignVector v = s.best->point;
    for (std::size_t i = 0; i < n; ++i) {
      const int k = free[i];
      v[k] = AtShare(shapes.box, k, u[i]);
    }
    usable = s.Evaluate(v, q).has_value();
    if (usable) violations = s.violations;
    return usable ? &q : nullptr;
  }
};

double PolishCriterion(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  auto& polish = *static_cast<Polish*>(data);
  return polish.s.nlopt.Guarded(
      [&] {
        const DesignQuantities* q = polish.At(u);
        return q ? q->obj.value : kUnusable;
      },
      kUnusable);
}
double PolishOverheat(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  auto& polish = *static_cast<Polish*>(data);
  return polish.s.nlopt.Guarded(
      [&] {
        const DesignQuantities* q = polish.At(u);
        return q ? q->t.value / polish.s.t_max - 1 : kUnusable;
      },
      kUnusable);
}
void PolishConstraints(unsigned m, double* result, unsigned /*n*/, const double* u,
                       double* /*gradient*/, void* data) {
  auto& polish = *static_cast<Polish*>(data);
  polish.s.nlopt.Guarded(
      [&] {
        const bool usable = polish.At(u) != nullptr;
        for (unsigned i = 0; i < m; ++i) result[i] = usable ? polish.violations[i] : kUnusable;
        return 0.0;
      },
      0.0);
}

void PolishBest(Search& s, const Shapes& shapes) {
  Polish polish{s, shapes, {}, {}, {}, {}, false};
  for (int i = 0; i < shapes.n; ++i) polish.free.push_back(shapes.free[i]);
  if (shapes.box.lo[1] < shapes.box.hi[1]) polish.free.push_back(1);
  const auto n = static_cast<unsigned>(polish.free.size());
  if (n == 0 || !s.best) return;
  std::vector<double> u(n);
  for (unsigned i = 0; i < n; ++i) {
    const int k = polish.free[i];
    u[i] = ShareOf(shapes.box, k, s.best->point[k].value);
  }
  nlopt::opt local =
      LocalMethod(s.options, nlopt::LN_COBYLA, n,
                  Tuned(s, s.options.polishEvaluations, s.options.polishEvaluationsConstrained),
                  s.options.polishFirstStep);
  local.set_min_objective(PolishCriterion, &polish);
  local.add_inequality_constraint(PolishOverheat, &polish, 0.0);
  if (!s.constraints.empty()) {
    local.add_inequality_mconstraint(PolishConstraints, &polish,
                                     std::vector<double>(s.constraints.size(), 0.0));
  }
  s.nlopt.Run(local, std::move(u));
}

// The thorough design of `problem` under `constraints`, and its search's best trial.
ConstrainedDesign DesignUnder(const Problem& problem, std::span<const Constraint> constraints,
                              const CancelToken& cancel, const ThoroughOptions& options) {
  Search s(problem, constraints, options, cancel);
  const BestRecord legacy = RunLegacyStarts(s, cancel);

  Shapes shapes(s);
  shapes.box = InOrder(problem.box);
  shapes.pinned = shapes.box.lo;
  const bool toroid = problem.type == TransformerType::kToroidal;
  if (toroid) {
    shapes.pinned[4] = legacy.bestPen < kNoRecord ? legacy.bestX.z() : shapes.box.lo[4];
  }
  for (const int k : {0, 2, 3, 4}) {
    if (shapes.box.lo[k] < shapes.box.hi[k] && !(toroid && k == 4)) shapes.free[shapes.n++] = k;
  }
  if (shapes.n == 0) {
    shapes.Value(nullptr);
  } else {
    for (const std::vector<double>& start : Starts(shapes)) LocalSearch(shapes, start);
  }
  PolishBest(s, shapes);

  if (!s.best) {
    // No point of the box could be evaluated: the first fault met is the one that ends the legacy
    // design, whose searches ran first. Where every point was evaluated but none describes a
    // transformer, the stop is that of an invalid operation.
    if (s.firstStop) throw *s.firstStop;
    RaiseStop(kStopInvalidOperation);
  }
  ConstrainedDesign result;
  Design& design = result.design;
  design.point = s.best->point;
  // Whichever point won, a toroid's report shows the legacy design's z, which it cannot depend on.
  if (toroid) design.point[4] = shapes.pinned[4];
  ++s.evaluations;
  EvaluateModel(problem, s.GM, design.point, design.q);
  design.evaluations = s.evaluations;
  design.summary = SummarizeDesign(problem, design.point, design.q);
  result.violation = ViolationSum(constraints, problem, design.point, design.q);
  result.constraintsMet = result.violation == 0;
  design.summary.requirementsBroken = !result.constraintsMet;
  return result;
}

}  // namespace

Design DesignThorough(const Problem& problem) {
  return DesignUnder(problem, {}, ProcessBreakToken(), ThoroughOptions{}).design;
}

ConstrainedDesign DesignThorough(const Problem& problem, std::span<const Constraint> constraints) {
  return DesignUnder(problem, constraints, ProcessBreakToken(), ThoroughOptions{});
}

ConstrainedDesign DesignThorough(const Problem& problem, std::span<const Constraint> constraints,
                                 const CancelToken& cancel, const ThoroughOptions& options) {
  return DesignUnder(problem, constraints, cancel, options);
}

}  // namespace trafo
