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
#include "optim/multi_start.h"
#include "optim/objective.h"
#include "optim/search_settings.h"

namespace trafo {
namespace {

// The tunables of the thorough method, each with its rule.
//
// Levels of the grid of shapes along each free shape coordinate, at the centres of equal cells:
// 5^4 = 625 shapes for a shell-type core, 5^3 = 125 for a toroid.
constexpr int kGridLevels = 5;
// Local searches from the best shapes of the grid, besides the one from the legacy design.
constexpr int kGridStarts = 4;
// A grid shape closer than this to a start already taken (largest coordinate difference in the
// box scaled to [0, 1]) adds no start.
constexpr double kDistinctStart = 0.3;
// Most shapes that one local search may evaluate.
constexpr int kLocalShapes = 400;
// A local search ends when its step moves no scaled coordinate by more than this...
constexpr double kLocalXtol = 1e-9;
// ... or changes the value by less than this share of it.
constexpr double kLocalFtolRel = 1e-12;
// First step of a local search along each scaled coordinate.
constexpr double kLocalFirstStep = 0.1;
// The wall t = t_max is solved for j until the bracket is narrower than this share of j: far
// below the tolerances of the local search, whose values it must not blur.
constexpr double kWallTolerance = 1e-13;
// Most steps of the wall solve; a guard, the Illinois steps converge in about ten.
constexpr int kWallSteps = 100;
// Golden-section steps for the coolest j where both ends of the j range overheat: the bracket
// shrinks to 0.618^40 = 4e-9 of the range.
constexpr int kCoolestSteps = 40;
// Most model evaluations of the closing COBYLA search over the shape and j together.
constexpr int kPolishEvaluations = 1500;
// First step of that search along each scaled coordinate: it starts at a converged design.
constexpr double kPolishFirstStep = 0.01;
// Most halvings towards the lower end of j in search of a usable j when the model faults there.
constexpr int kUsableSteps = 20;
// What a local search sees at a shape where the model faults: above any penalised value of a
// realistic problem, finite so that the searches' arithmetic stays defined.
constexpr double kUnusable = 1e30;

// One evaluated design point, as the choice of the result sees it.
struct Trial {
  DesignVector point;
  double obj = 0;
  double t = 0;
};

// The evaluations of one design and the best point among them.
struct Search {
  explicit Search(const Problem& p)
      : problem(p), GM(FrequencyLossCoefficient(p.params)), t_max(p.params.t_max.value) {}

  const Problem& problem;
  Real GM;  // Fv = Fn stops here, before anything is evaluated, as in the legacy design
  double t_max;
  long evaluations = 0;
  std::optional<Trial> best;
  std::optional<RuntimeStop> firstStop;  // what to raise if no point can be evaluated

  // A point that meets t_max beats one that overheats; two that meet it compare by criterion,
  // two that overheat by the penalised value. Strict, so the earliest of equals stays.
  double Penalised(const Trial& a) const {
    return a.t > t_max ? (a.t - t_max) * kPenaltyWeight + a.obj : a.obj;
  }
  bool Better(const Trial& a, const Trial& b) const {
    const bool coolA = a.t <= t_max, coolB = b.t <= t_max;
    if (coolA != coolB) return coolA;
    return Penalised(a) < Penalised(b);
  }
  void Consider(const DesignVector& v, const DesignQuantities& q) {
    const Trial trial{v, q.obj.value, q.t.value};
    if (!best || Better(trial, *best)) best = trial;
  }
  void Fault(const RuntimeStop& stop) {
    if (!firstStop) firstStop = stop;
  }

  // The model at v into q; false where it faults.
  bool Evaluate(const DesignVector& v, DesignQuantities& q) {
    ++evaluations;
    try {
      EvaluateModel(problem, GM, v, q);
    } catch (const RuntimeStop& stop) {
      Fault(stop);
      return false;
    }
    Consider(v, q);
    return true;
  }
};

// The legacy design's nine pattern searches on the penalised objective, over the box as given,
// with the same values, so the same path wherever the model does not fault. A fault makes the
// point the worst value instead of ending the design. Returns the legacy design's own record.
BestRecord RunLegacyStarts(Search& s) {
  BestRecord record;
  DesignQuantities q;
  MultiStart(s.problem.box, [&](DesignVector v) {
    ++s.evaluations;
    Real value;
    try {
      value = Objective(s.problem, s.GM, v, q, record);
    } catch (const RuntimeStop& stop) {
      s.Fault(stop);
      return Real(kNoValue);
    }
    s.Consider(v, q);
    return value;
  });
  return record;
}

// The box seen as shapes: the free shape coordinates scaled to [0, 1], the others pinned, and j
// chosen at each shape by the wall solve.
struct Shapes {
  explicit Shapes(Search& search) : s(search) {}

  Search& s;
  DesignVector lo, hi;        // the box with each coordinate's bounds in order
  DesignVector pinned;        // the values of the coordinates that do not vary
  std::array<int, 4> free{};  // the free shape coordinates among b, x, y, z
  int n = 0;

  DesignVector Shape(const double* u) const {
    DesignVector v = pinned;
    for (int i = 0; i < n; ++i) {
      const int k = free[i];
      const double value = lo[k].value + u[i] * (hi[k].value - lo[k].value);
      v[k] = std::clamp(value, lo[k].value, hi[k].value);  // rounding never leaves the box
    }
    return v;
  }

  // The value of the best design of shape u: the criterion at the largest j of the box that
  // meets t_max, or, where no j does, the penalised value at the coolest j; kUnusable where the
  // model faults on the way.
  double Value(const double* u) {
    DesignVector v = Shape(u);
    double jlo = lo[1].value;
    const double jhi = hi[1].value;
    DesignQuantities q;
    // The criterion falls with j, so a cool upper bound of j is the shape's best design.
    v[1] = jhi;
    if (!s.Evaluate(v, q)) return kUnusable;
    if (q.t.value <= s.t_max) return q.obj.value;
    double hot = jhi, gHot = q.t.value - s.t_max;
    v[1] = jlo;
    if (!s.Evaluate(v, q)) {
      // A range of j that reaches j <= 0 faults at its lower end: the lowest usable j of the
      // points halfway, a quarter, ... of the range above it stands in for it.
      double usable = jhi;
      DesignQuantities qUsable = q;
      for (int i = 1; i <= kUsableSteps; ++i) {
        v[1] = jlo + (jhi - jlo) / std::ldexp(1.0, i);
        DesignQuantities qTry;
        if (!s.Evaluate(v, qTry)) break;
        usable = v[1].value, qUsable = qTry;
      }
      if (usable == jhi) return kUnusable;
      jlo = usable, q = qUsable;
    }
    double cool = jlo, gCool = q.t.value - s.t_max, objCool = q.obj.value;
    if (gCool > 0 && !(jlo < jhi)) return gCool * kPenaltyWeight + objCool;  // j is pinned
    if (gCool > 0) {
      // Both ends overheat. At low j the core losses of a large core dominate and t falls with j,
      // at high j the winding losses and t rises: t has one minimum in j, found by golden section.
      constexpr double kGolden = 0.6180339887498949;
      double a = jlo, b = jhi;
      double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
      DesignQuantities qc, qd;
      v[1] = c;
      if (!s.Evaluate(v, qc)) return kUnusable;
      v[1] = d;
      if (!s.Evaluate(v, qd)) return kUnusable;
      for (int i = 0; i < kCoolestSteps; ++i) {
        if (qc.t.value <= qd.t.value) {
          b = d, d = c, qd = qc;
          c = b - kGolden * (b - a);
          v[1] = c;
          if (!s.Evaluate(v, qc)) return kUnusable;
        } else {
          a = c, c = d, qc = qd;
          d = a + kGolden * (b - a);
          v[1] = d;
          if (!s.Evaluate(v, qd)) return kUnusable;
        }
        if (qc.t.value <= s.t_max || qd.t.value <= s.t_max) break;
      }
      const bool cIsCooler = qc.t.value <= qd.t.value;
      const DesignQuantities& coolest = cIsCooler ? qc : qd;
      if (coolest.t.value > s.t_max) {
        return (coolest.t.value - s.t_max) * kPenaltyWeight + coolest.obj.value;
      }
      // Between the coolest point found and jhi the wall is crossed once.
      cool = cIsCooler ? c : d;
      gCool = coolest.t.value - s.t_max;
      objCool = coolest.obj.value;
    }
    // The wall between cool (t <= t_max) and hot, by regula falsi with the Illinois change
    // (Dowell and Jarratt 1971): the retained end's value is halved when it stays twice.
    int side = 0;
    for (int i = 0; i < kWallSteps && hot - cool > kWallTolerance * hot; ++i) {
      double j = (cool * gHot - hot * gCool) / (gHot - gCool);
      if (!(j > cool && j < hot)) j = cool + (hot - cool) / 2;
      if (!(j > cool && j < hot)) break;  // the bracket is down to neighbouring numbers
      v[1] = j;
      if (!s.Evaluate(v, q)) return kUnusable;
      const double g = q.t.value - s.t_max;
      if (g <= 0) {
        cool = j, gCool = g, objCool = q.obj.value;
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
    for (int i = 0; i < n; ++i) {
      const int k = free[i];
      u[i] = std::clamp((v[k].value - lo[k].value) / (hi[k].value - lo[k].value), 0.0, 1.0);
    }
    return u;
  }
};

double ShapeValue(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  return static_cast<Shapes*>(data)->Value(u);
}

// A local search of NLopt over the scaled box [0, 1]^n with the method's tolerances.
nlopt::opt LocalMethod(nlopt::algorithm algorithm, unsigned n, int evaluations, double firstStep) {
  nlopt::opt local(algorithm, n);
  local.set_lower_bounds(std::vector<double>(n, 0.0));
  local.set_upper_bounds(std::vector<double>(n, 1.0));
  local.set_maxeval(evaluations);
  local.set_xtol_abs(kLocalXtol);
  local.set_ftol_rel(kLocalFtolRel);
  local.set_initial_step(firstStep);
  return local;
}

// Runs a local search from u. Its points compete through the evaluations themselves, so its own
// end point and result code are not needed, and a search that ends on round-off or on its own
// failure leaves its points considered.
void RunLocal(nlopt::opt& local, std::vector<double> u) {
  double value = 0;
  try {
    local.optimize(u, value);
  } catch (const std::exception&) {
  }
}

// One local search by BOBYQA from u over the free shape coordinates.
void LocalSearch(Shapes& shapes, std::vector<double> u) {
  nlopt::opt local =
      LocalMethod(nlopt::LN_BOBYQA, static_cast<unsigned>(shapes.n), kLocalShapes, kLocalFirstStep);
  local.set_min_objective(ShapeValue, &shapes);
  RunLocal(local, std::move(u));
}

// The starts of the local searches: the shape of the best point of the legacy searches first, then
// the best grid shapes that lie apart from the starts already taken.
std::vector<std::vector<double>> Starts(Shapes& shapes) {
  std::vector<std::vector<double>> starts;
  if (shapes.s.best) starts.push_back(shapes.Scaled(shapes.s.best->point));
  struct Sample {
    double value;
    std::vector<double> u;
  };
  std::vector<Sample> grid;
  int count = 1;
  for (int i = 0; i < shapes.n; ++i) count *= kGridLevels;
  for (int index = 0; index < count; ++index) {
    std::vector<double> u(shapes.n);
    for (int i = 0, rest = index; i < shapes.n; ++i, rest /= kGridLevels) {
      u[i] = (rest % kGridLevels + 0.5) / kGridLevels;
    }
    const double value = shapes.Value(u.data());
    if (value < kUnusable) grid.push_back({value, std::move(u)});
  }
  std::stable_sort(grid.begin(), grid.end(),
                   [](const Sample& a, const Sample& b) { return a.value < b.value; });
  const std::size_t wanted = starts.size() + kGridStarts;
  for (const Sample& sample : grid) {
    if (starts.size() >= wanted) break;
    const bool apart = std::all_of(starts.begin(), starts.end(), [&](const auto& start) {
      double distance = 0;
      for (int i = 0; i < shapes.n; ++i)
        distance = std::max(distance, std::fabs(start[i] - sample.u[i]));
      return distance >= kDistinctStart;
    });
    if (apart) starts.push_back(sample.u);
  }
  return starts;
}

// The closing search: COBYLA (M. J. D. Powell, A direct search optimization method that models
// the objective and constraint functions by linear interpolation, in Advances in Optimization and
// Numerical Analysis, Kluwer 1994, 51-67) on the free coordinates with j among them and
// t <= t_max as its constraint. It settles the designs where the shape's best j lies on the wall
// and on the bound of j at once: there the value of a shape has a kink that BOBYQA's quadratic
// models do not follow.
struct Polish {
  Search& s;
  const Shapes& shapes;
  std::vector<int> free;  // the free coordinates, j included
  DesignQuantities q;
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
      const double lo = shapes.lo[k].value, hi = shapes.hi[k].value;
      v[k] = std::clamp(lo + u[i] * (hi - lo), lo, hi);
    }
    usable = s.Evaluate(v, q);
    return usable ? &q : nullptr;
  }
};

double PolishCriterion(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  const DesignQuantities* q = static_cast<Polish*>(data)->At(u);
  return q ? q->obj.value : kUnusable;
}
double PolishOverheat(unsigned /*n*/, const double* u, double* /*gradient*/, void* data) {
  auto& polish = *static_cast<Polish*>(data);
  const DesignQuantities* q = polish.At(u);
  return q ? q->t.value / polish.s.t_max - 1 : kUnusable;
}

void PolishBest(Search& s, const Shapes& shapes) {
  Polish polish{s, shapes, {}, {}, {}, false};
  for (int i = 0; i < shapes.n; ++i) polish.free.push_back(shapes.free[i]);
  if (shapes.lo[1] < shapes.hi[1]) polish.free.push_back(1);
  const auto n = static_cast<unsigned>(polish.free.size());
  if (n == 0 || !s.best) return;
  std::vector<double> u(n);
  for (unsigned i = 0; i < n; ++i) {
    const int k = polish.free[i];
    const double lo = shapes.lo[k].value, hi = shapes.hi[k].value;
    u[i] = std::clamp((s.best->point[k].value - lo) / (hi - lo), 0.0, 1.0);
  }
  nlopt::opt local = LocalMethod(nlopt::LN_COBYLA, n, kPolishEvaluations, kPolishFirstStep);
  local.set_min_objective(PolishCriterion, &polish);
  local.add_inequality_constraint(PolishOverheat, &polish, 0.0);
  RunLocal(local, std::move(u));
}

}  // namespace

Design DesignThorough(const Problem& problem) {
  Search s(problem);
  const BestRecord legacy = RunLegacyStarts(s);

  Shapes shapes(s);
  for (int k = 0; k < kDesignVariables; ++k) {
    shapes.lo[k] = std::min(problem.box.Lo[k].value, problem.box.Hi[k].value);
    shapes.hi[k] = std::max(problem.box.Lo[k].value, problem.box.Hi[k].value);
    shapes.pinned[k] = shapes.lo[k];
  }
  const bool toroid = problem.type == TransformerType::kToroidal;
  if (toroid) {
    shapes.pinned[4] = legacy.bestPen < kNoRecord ? legacy.bestX.z() : shapes.lo[4];
  }
  for (const int k : {0, 2, 3, 4}) {
    if (shapes.lo[k] < shapes.hi[k] && !(toroid && k == 4)) shapes.free[shapes.n++] = k;
  }
  if (shapes.n == 0) {
    shapes.Value(nullptr);
  } else {
    for (const std::vector<double>& start : Starts(shapes)) LocalSearch(shapes, start);
  }
  PolishBest(s, shapes);

  if (!s.best) throw *s.firstStop;  // no point of the box could be evaluated
  Design design;
  design.point = s.best->point;
  // Whichever point won, a toroid's report shows the legacy design's z, which it cannot depend on.
  if (toroid) design.point[4] = shapes.pinned[4];
  ++s.evaluations;
  EvaluateModel(problem, s.GM, design.point, design.q);
  design.evaluations = s.evaluations;
  design.summary = SummarizeDesign(problem, design.point, design.q);
  return design;
}

}  // namespace trafo
