// The proof that the shell-type model cannot fault anywhere in a search box: its verdicts on
// problems that can and cannot fault, the operations of Range, and, as the safety net, the
// unchecked model against the checked one wherever the proof holds.
#include "model/range_proof.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/models.h"
#include "tests/model/model_inputs.h"
#include "tests/optim/problems.h"

namespace trafo {
namespace {

// The realistic problem with the frequency loss coefficient that the driver computes for it.
struct ShellProblem {
  ParameterSet p;
  Criterion criterion;
  Real GM;
  SearchBox box;
};

ShellProblem Realistic() {
  const RunState run = Problem(TransformerType::kShell);
  const ParameterSet& p = run.params;
  return {p, run.criterion, (p.F - p.Fn) * (p.GMK - p.GMH) / (p.Fv - p.Fn) + p.GMH, run.box};
}

// The worked example's parameters and GM in the box of its single design vector.
ShellProblem PinnedWorkedExample() {
  const ModelInput in = WorkedExample();
  return {in.p, in.criterion, in.GM, {in.v, in.v}};
}

struct Verdict {
  const char* change;
  ShellProblem (*problem)();
  void (*apply)(ShellProblem&);
  bool proven;
  const char* reason;
};

const Verdict kVerdicts[] = {
    {"none", Realistic, [](ShellProblem&) {}, true, "the usual design problem"},
    {"none", PinnedWorkedExample, [](ShellProblem&) {}, true, "one known design"},
    {"Lo and Hi swapped", Realistic, [](ShellProblem& s) { std::swap(s.box.Lo, s.box.Hi); }, true,
     "the box between the bounds in either order"},
    {"Lo of b = 0", Realistic, [](ShellProblem& s) { s.box.Lo[0] = 0; }, false,
     "b = 0 zeroes the section's denominator"},
    {"y from -1", Realistic, [](ShellProblem& s) { s.box.Lo[3] = -1; }, false,
     "y = 0 divides w by zero, y < 0 roots a negative number"},
    {"z up to 1e300", Realistic, [](ShellProblem& s) { s.box.Hi[4] = 1e300; }, false,
     "w = x*z/(y*q) overflows"},
    {"R = 0", Realistic, [](ShellProblem& s) { s.p.R = 0; }, false, "q divides by zero"},
    {"R = -0.5", Realistic, [](ShellProblem& s) { s.p.R = -0.5; }, false,
     "negative q puts a negative number under the section's root"},
    {"Pg = 0", Realistic, [](ShellProblem& s) { s.p.Pg = 0; }, false, "pc/pk is 0/0"},
    {"Pg = 1e-40", Realistic, [](ShellProblem& s) { s.p.Pg = 1e-40; }, false,
     "Pg*1e-6 flushes to 0"},
    {"Pg = 1e-30", Realistic, [](ShellProblem& s) { s.p.Pg = 1e-30; }, false,
     "pk flushes to 0 at small sections"},
    {"Pg = 1.7e38", Realistic, [](ShellProblem& s) { s.p.Pg = 1.7e38; }, true,
     "no quantity grows faster than Pg: nothing passes MaxReal"},
    {"Pg = 1e38, Kf = 1e-10", Realistic,
     [](ShellProblem& s) {
       s.p.Pg = 1e38;
       s.p.Kf = 1e-10;
     },
     false, "the section's quotient passes MaxReal"},
    {"AF = 500", Realistic, [](ShellProblem& s) { s.p.AF = 500; }, false,
     "ln(b/B1)*AF passes 88 once b/B1 is not 1"},
    {"AF = 500, b = B1", Realistic,
     [](ShellProblem& s) {
       s.p.AF = 500;
       s.box.Lo[0] = s.box.Hi[0] = s.p.B1;
     },
     true, "ln(1) = 0 exactly, and exp(0) = 1"},
    {"GM = 50", Realistic, [](ShellProblem& s) { s.GM = 50; }, false,
     "ln(F/F1)*GM = ln(8)*50 passes 88"},
    {"B1 = 0", Realistic, [](ShellProblem& s) { s.p.B1 = 0; }, false, "b/B1 divides by zero"},
    {"F1 = -50", Realistic, [](ShellProblem& s) { s.p.F1 = -50; }, false,
     "the logarithm of a negative F/F1"},
    {"alpha = 0", Realistic, [](ShellProblem& s) { s.p.alpha = 0; }, false,
     "the overheat divides by zero"},
    {"gk_density = 0, volume", Realistic,
     [](ShellProblem& s) {
       s.p.gk_density = 0;
       s.criterion = Criterion::kVolume;
     },
     false, "gk/gk_density divides by zero"},
    {"gk_density = 0, mass", Realistic, [](ShellProblem& s) { s.p.gk_density = 0; }, true,
     "gk is exactly 0 and no step divides by it"},
    {"gc_density = 0, volume", Realistic,
     [](ShellProblem& s) {
       s.p.gc_density = 0;
       s.criterion = Criterion::kVolume;
     },
     false, "gc/gc_density divides by zero"},
    {"Kf = -1.11", Realistic, [](ShellProblem& s) { s.p.Kf = -1.11; }, false,
     "a negative section under the root"},
    {"Ko = -0.3", Realistic, [](ShellProblem& s) { s.p.Ko = -0.3; }, false,
     "a negative section under the root"},
    {"Pg = 0.5", Realistic, [](ShellProblem& s) { s.p.Pg = 0.5; }, true,
     "Pg - (pc + pk) may cancel, but never below MinReal"},
    {"criterion 2", Realistic, [](ShellProblem& s) { s.criterion = static_cast<Criterion>(2); },
     false, "no step writes obj"},
};

TEST(ShellModelProvenInRange, HoldsExactlyWhereNoCheckCanFire) {
  for (const Verdict& row : kVerdicts) {
    ShellProblem s = row.problem();
    row.apply(s);
    EXPECT_EQ(ShellModelProvenInRange(s.p, s.criterion, s.GM, s.box), row.proven)
        << row.change << ": " << row.reason;
  }
}

// Each operation's result must hold the value that the operation gives on the sample operands,
// and its proof must follow the checks of Real.
TEST(Range, OperationsHoldTheirResultsAndProveOnlyWhatTheChecksAccept) {
  const struct {
    const char* operation;
    Range result;
    double sample;  // the operation on operands inside the operand ranges
    bool proven;
    const char* reason;
  } rows[] = {
      {"[1,2] + [3,4]", RangeBetween(1, 2) + RangeBetween(3, 4), 2.0 + 3.0, true, "same signs"},
      {"[1,2] - [1,2]", RangeBetween(1, 2) - RangeBetween(1, 2), 1.5 - 1.5, true,
       "cancels to 0 or stays at least 2^-52"},
      {"[1,2] - [1,2] near", RangeBetween(1, 2) - RangeBetween(1, 2),
       1.0 - std::nextafter(1.0, 2.0), true, "the least nonzero difference"},
      {"[1e-30,1] - [1e-30,1]", RangeBetween(1e-30, 1) - RangeBetween(1e-30, 1), 0.5 - 0.25, false,
       "a difference near 1e-30 may fall below MinReal"},
      {"[2,3] - [0.5,1]", RangeBetween(2, 3) - RangeBetween(0.5, 1), 2.0 - 1.0, true,
       "no overlap: never 0"},
      {"[1e20,1e30] * [1e20,1e30]", RangeBetween(1e20, 1e30) * RangeBetween(1e20, 1e30), 1e40,
       false, "passes MaxReal"},
      {"[1e-20,1] * [1e-20,1]", RangeBetween(1e-20, 1) * RangeBetween(1e-20, 1), 1e-40, false,
       "flushes below MinReal"},
      {"0 * [1e300,1e301]", Range(0.0) * RangeBetween(1e300, 1e301), 0.0, true,
       "a zero factor gives 0 whatever the other"},
      {"1 / [-1,1]", Range(1.0) / RangeBetween(-1, 1), 1.0 / 0.5, false, "the divisor may be 0"},
      {"0 / [2,3]", Range(0.0) / RangeBetween(2, 3), 0.0 / 2.0, true, "0 over a nonzero divisor"},
      {"[0,4] / [2,3]", RangeBetween(0, 4) / RangeBetween(2, 3), 0x1p-1074 / 2.0, false,
       "the tiniest nonzero values of [0,4] flush"},
      {"sqrt [-1,4]", Sqrt(RangeBetween(-1, 4)), std::sqrt(2.0), false, "root of a negative"},
      {"sqrt 0", Sqrt(Range(0.0)), std::sqrt(0.0), true, "root of 0 is 0"},
      {"sqrt [1e-30,4]", Sqrt(RangeBetween(1e-30, 4)), std::sqrt(1e-30), true, "monotone"},
      {"ln [0,2]", Ln(RangeBetween(0, 2)), std::log(1.5), false, "ln 0"},
      {"ln [0.5,2] at 1", Ln(RangeBetween(0.5, 2)), std::log(1.0), true, "ln 1 is exactly 0"},
      {"ln [0.5,2] near 1", Ln(RangeBetween(0.5, 2)), std::log(std::nextafter(1.0, 0.0)), true,
       "the least nonzero logarithm"},
      {"exp [-80,80]", Exp(RangeBetween(-80, 80)), std::exp(-80.0), true, "within 127 ln 2"},
      {"exp [0,88.03]", Exp(RangeBetween(0, 88.03)), std::exp(88.03), false,
       "passes MaxReal though below the argument limit"},
      {"exp [-89,0]", Exp(RangeBetween(-89, 0)), std::exp(-1.0), false,
       "the argument limit holds for negative arguments too"},
      {"Range(nan)", Range(std::nan("")) + Range(1.0), 1.0, false, "not a number proves nothing"},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(Contains(row.result, row.sample)) << row.operation << ": " << row.reason;
    EXPECT_EQ(row.result.proven, row.proven) << row.operation << ": " << row.reason;
  }
}

// A deterministic generator (splitmix64), the same sequence on every platform.
struct Random {
  std::uint64_t state;

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  double Between(double a, double b) { return a + (b - a) * Unit(); }
  bool OneIn(int n) { return Next() % static_cast<std::uint64_t>(n) == 0; }
  // The value scaled by a power of ten up to `decades` either way.
  double Spread(double value, double decades) {
    return value * std::pow(10.0, Between(-decades, decades));
  }
};

// The realistic problem with every parameter, GM and bound scattered over `decades` decades, and
// now and then a zero, a negative value, a pinned, swapped or zero-crossing coordinate: some cases
// are far from any edge, many cross one.
ShellProblem RandomProblem(Random& random, double decades) {
  ShellProblem s = Realistic();
  Real* parameters[] = {&s.p.Ko,    &s.p.Kc,         &s.p.Kf,         &s.p.R,  &s.p.Pg,
                        &s.p.B1,    &s.p.AF,         &s.p.gc_density, &s.p.F1, &s.p.P1,
                        &s.p.alpha, &s.p.gk_density, &s.p.F};
  for (Real* parameter : parameters) {
    double value = random.Spread(parameter->value, decades);
    if (random.OneIn(60)) value = 0;
    if (random.OneIn(60)) value = -value;
    *parameter = value;
  }
  s.GM = random.Spread(s.GM.value, decades / 2) * (random.OneIn(6) ? -1 : 1);
  s.criterion = random.OneIn(2) ? Criterion::kMass : Criterion::kVolume;
  for (int k = 0; k < kDesignVariables; ++k) {
    const double centre = random.Spread((s.box.Lo[k].value + s.box.Hi[k].value) / 2, decades);
    double lo = centre * std::pow(10.0, -random.Between(0, decades / 2 + 1));
    double hi = centre * std::pow(10.0, random.Between(0, decades / 2 + 1));
    if (random.OneIn(20)) hi = lo;
    if (random.OneIn(40)) lo = 0;
    if (random.OneIn(40)) lo = -lo;
    if (random.OneIn(10)) std::swap(lo, hi);
    s.box.Lo[k] = lo;
    s.box.Hi[k] = hi;
  }
  return s;
}

// A point of the box, each element a bound, next to a bound, or anywhere between, uniformly or
// uniformly in its logarithm.
DesignVector RandomPoint(Random& random, const SearchBox& box) {
  DesignVector v;
  for (int k = 0; k < kDesignVariables; ++k) {
    const double lo = std::fmin(box.Lo[k].value, box.Hi[k].value);
    const double hi = std::fmax(box.Lo[k].value, box.Hi[k].value);
    double e = 0;
    switch (random.Next() % 8) {
      case 0:
        e = lo;
        break;
      case 1:
        e = hi;
        break;
      case 2:
        e = std::nextafter(lo, hi);
        break;
      case 3:
        e = std::nextafter(hi, lo);
        break;
      case 4:
      case 5:
        e = random.Between(lo, hi);
        break;
      default:
        e = lo > 0 ? std::exp(random.Between(std::log(lo), std::log(hi))) : random.Between(lo, hi);
    }
    v[k] = std::fmin(std::fmax(e, lo), hi);
  }
  return v;
}

DesignVector Corner(const SearchBox& box, int corner) {
  DesignVector v;
  for (int k = 0; k < kDesignVariables; ++k) v[k] = (corner >> k & 1) ? box.Hi[k] : box.Lo[k];
  return v;
}

struct Field {
  const char* name;
  Real DesignQuantities::*field;
  Range ShellQuantities<Range>::*range;
};

const Field kFields[] = {
    {"am", &DesignQuantities::am, &ShellQuantities<Range>::am},
    {"bm", &DesignQuantities::bm, &ShellQuantities<Range>::bm},
    {"cok", &DesignQuantities::cok, &ShellQuantities<Range>::cok},
    {"kpd", &DesignQuantities::kpd, &ShellQuantities<Range>::kpd},
    {"s", &DesignQuantities::s, &ShellQuantities<Range>::s},
    {"pc", &DesignQuantities::pc, &ShellQuantities<Range>::pc},
    {"pk", &DesignQuantities::pk, &ShellQuantities<Range>::pk},
    {"lw", &DesignQuantities::lw, &ShellQuantities<Range>::lw},
    {"gk", &DesignQuantities::gk, &ShellQuantities<Range>::gk},
    {"gc", &DesignQuantities::gc, &ShellQuantities<Range>::gc},
    {"obj", &DesignQuantities::obj, &ShellQuantities<Range>::obj},
    {"t", &DesignQuantities::t, &ShellQuantities<Range>::t},
    {"Vc", &DesignQuantities::Vc, &ShellQuantities<Range>::Vc},
    {"c1", &DesignQuantities::c1, &ShellQuantities<Range>::c1},
    {"c2", &DesignQuantities::c2, &ShellQuantities<Range>::c2},
};

// At v: the checked model raises no stop, the unchecked one writes the same bits into every
// field, and each value lies in the range the proof computed for its field.
void ExpectSameAsChecked(const ShellProblem& s, const ShellQuantities<Range>& ranges,
                         DesignVector v, const std::string& where) {
  DesignQuantities checked = Sentinels(), unchecked = Sentinels();
  const int code = StopCode([&] { ShellModel(s.p, s.criterion, v, s.GM, checked); });
  ASSERT_EQ(code, 0) << where << ": the checked model stops where the proof holds";
  ShellModelUnchecked(s.p, s.criterion, v, s.GM, unchecked);
  for (const Field& f : kFields) {
    const double c = (checked.*f.field).value, u = (unchecked.*f.field).value;
    EXPECT_EQ(std::memcmp(&c, &u, sizeof c), 0)
        << where << ": " << f.name << " is " << c << " checked, " << u << " unchecked";
    EXPECT_TRUE(Contains(ranges.*f.range, c)) << where << ": " << f.name << " = " << c;
  }
}

std::string Describe(int problem, const DesignVector& v) {
  std::string text = "problem " + std::to_string(problem) + " at";
  char element[32];
  for (int k = 0; k < kDesignVariables; ++k) {
    std::snprintf(element, sizeof element, " %a", v[k].value);
    text += element;
  }
  return text;
}

TEST(ShellModelUnchecked, ComputesTheCheckedModelBitForBitWhereverTheProofHolds) {
  constexpr int kProblems = 600;
  constexpr int kPointsPerProblem = 3000;
  const double kDecades[] = {0.3, 1, 3, 10, 30};  // from near the usual problem to far off it
  // Two generators, so that the problems do not depend on which of them were proven.
  Random problems{0x7261666f}, points{0x70726f6f66};
  int proven = 0, faulting = 0;
  for (int i = 0; i < kProblems; ++i) {
    const ShellProblem s = RandomProblem(problems, kDecades[i % 5]);
    if (!ShellModelProvenInRange(s.p, s.criterion, s.GM, s.box)) {
      // Unproven: only noted, to show that the cases reach the edges where the checks fire.
      for (int c = 0; c < 32; ++c) {
        DesignQuantities q;
        if (StopCode([&] { ShellModel(s.p, s.criterion, Corner(s.box, c), s.GM, q); }) != 0) {
          ++faulting;
          break;
        }
      }
      continue;
    }
    ++proven;
    const ShellQuantities<Range> ranges = ShellModelRanges(s.p, s.criterion, s.GM, s.box);
    for (int c = 0; c < 32; ++c) {
      const DesignVector v = Corner(s.box, c);
      ExpectSameAsChecked(s, ranges, v, Describe(i, v));
    }
    for (int n = 0; n < kPointsPerProblem; ++n) {
      const DesignVector v = RandomPoint(points, s.box);
      ExpectSameAsChecked(s, ranges, v, Describe(i, v));
      if (HasFailure()) return;
    }
  }
  // The net is only as good as its catch: many proven problems, and many that do fault.
  EXPECT_GE(proven, kProblems / 4);
  EXPECT_GE(faulting, kProblems / 10);
  std::printf("%d of %d problems proven, %d others fault at a corner\n", proven, kProblems,
              faulting);
}

// -0 may arise on plain doubles where the checked model writes 0: the unchecked model writes 0.
TEST(ShellModelUnchecked, WritesZeroWithoutASign) {
  ShellProblem s = Realistic();
  s.p.gk_density = -0.0;  // gk = Ko*(-0)*(V1+V2)*1000: -0 on plain doubles, 0 checked
  ASSERT_TRUE(ShellModelProvenInRange(s.p, s.criterion, s.GM, s.box));
  DesignQuantities checked, unchecked;
  const DesignVector v = Corner(s.box, 0);
  ShellModel(s.p, s.criterion, v, s.GM, checked);
  ShellModelUnchecked(s.p, s.criterion, v, s.GM, unchecked);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(checked.gk.value), 0u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(unchecked.gk.value), 0u);
}

}  // namespace
}  // namespace trafo
