// Inputs that stop a model from inside the checked arithmetic, the other inputs being those of the
// worked example: 200 for a zero divisor, 207 for the root of a negative number or the logarithm
// of a number that is not positive, 205 for a result beyond the range of Real.
#include <gtest/gtest.h>

#include "model/evaluate_model.h"
#include "tests/model/model_inputs.h"

namespace trafo {
namespace {

constexpr TransformerType kShell = TransformerType::kShell;
constexpr TransformerType kToroid = TransformerType::kToroidal;

struct FaultCase {
  TransformerType model;
  const char* change;
  void (*apply)(ModelInput&);
  int code;  // 0: evaluates without a stop
  const char* reason;
};

const FaultCase kFaultCases[] = {
    // Design vector.
    {kShell, "y = 0", [](ModelInput& in) { in.v[3] = 0; }, 200, "w divides by y"},
    {kShell, "b = 0", [](ModelInput& in) { in.v[0] = 0; }, 200, "core section's denominator"},
    {kShell, "j = 0", [](ModelInput& in) { in.v[1] = 0; }, 200, "core section's denominator"},
    {kShell, "x = 0", [](ModelInput& in) { in.v[2] = 0; }, 200, "w = 0 in the denominator"},
    {kShell, "z = 0", [](ModelInput& in) { in.v[4] = 0; }, 200, "w = 0 in the denominator"},
    {kShell, "b < 0", [](ModelInput& in) { in.v[0] = -1.2; }, 207, "root of a negative section"},
    {kShell, "j < 0", [](ModelInput& in) { in.v[1] = -3; }, 207, "root of a negative section"},
    {kShell, "x < 0", [](ModelInput& in) { in.v[2] = -1; }, 207, "negative w under the root"},
    {kShell, "y < 0", [](ModelInput& in) { in.v[3] = -1.5; }, 207, "negative w under the root"},
    {kShell, "z < 0", [](ModelInput& in) { in.v[4] = -2; }, 207, "negative w under the root"},
    {kToroid, "y = 0", [](ModelInput& in) { in.v[3] = 0; }, 200, "w divides by y"},
    {kToroid, "b = 0", [](ModelInput& in) { in.v[0] = 0; }, 200, "core section's denominator"},
    {kToroid, "j = 0", [](ModelInput& in) { in.v[1] = 0; }, 200, "core section's denominator"},
    {kToroid, "x = 0", [](ModelInput& in) { in.v[2] = 0; }, 200, "hole of zero area: w = 0"},
    {kToroid, "z = 0", [](ModelInput& in) { in.v[4] = 0; }, 0, "z enters no step"},
    {kToroid, "b < 0", [](ModelInput& in) { in.v[0] = -1.2; }, 207, "root of a negative section"},
    {kToroid, "j < 0", [](ModelInput& in) { in.v[1] = -3; }, 207, "root of a negative section"},
    {kToroid, "y < 0", [](ModelInput& in) { in.v[3] = -1.5; }, 207, "negative w under the root"},
    // Parameters.
    {kShell, "R = 0", [](ModelInput& in) { in.p.R = 0; }, 200, "q divides by 1.05*R"},
    {kShell, "R = -0.5", [](ModelInput& in) { in.p.R = -0.5; }, 207, "q < 0 makes w negative"},
    {kShell, "Kf = 0", [](ModelInput& in) { in.p.Kf = 0; }, 200, "core section's denominator"},
    {kShell, "Ko = 0", [](ModelInput& in) { in.p.Ko = 0; }, 200, "core section's denominator"},
    {kShell, "Kc = 0", [](ModelInput& in) { in.p.Kc = 0; }, 200, "core section's denominator"},
    {kShell, "F = 0", [](ModelInput& in) { in.p.F = 0; }, 200, "core section's denominator"},
    {kShell, "Kf < 0", [](ModelInput& in) { in.p.Kf = -1.11; }, 207, "root of a negative section"},
    {kShell, "Ko < 0", [](ModelInput& in) { in.p.Ko = -0.3; }, 207, "root of a negative section"},
    {kShell, "Kc < 0", [](ModelInput& in) { in.p.Kc = -0.95; }, 207, "root of a negative section"},
    {kShell, "F < 0", [](ModelInput& in) { in.p.F = -400; }, 207, "root of a negative section"},
    {kShell, "Pg < 0", [](ModelInput& in) { in.p.Pg = -100; }, 207, "root of a negative section"},
    {kShell, "Pg = 0", [](ModelInput& in) { in.p.Pg = 0; }, 200, "loss ratio pc/pk is 0/0"},
    {kShell, "B1 = 0", [](ModelInput& in) { in.p.B1 = 0; }, 200, "loss law divides by B1"},
    {kShell, "F1 = 0", [](ModelInput& in) { in.p.F1 = 0; }, 200, "loss law divides by F1"},
    {kShell, "B1 < 0", [](ModelInput& in) { in.p.B1 = -1; }, 207, "logarithm of b/B1 < 0"},
    {kShell, "F1 < 0", [](ModelInput& in) { in.p.F1 = -50; }, 207, "logarithm of F/F1 < 0"},
    {kShell, "alpha = 0", [](ModelInput& in) { in.p.alpha = 0; }, 200, "no heat transfer"},
    {kToroid, "R = 0", [](ModelInput& in) { in.p.R = 0; }, 200, "u = 0 in the denominator"},
    {kToroid, "R = -0.5", [](ModelInput& in) { in.p.R = -0.5; }, 207, "u < 0 under the root"},
    {kToroid, "Kf = 0", [](ModelInput& in) { in.p.Kf = 0; }, 200, "core section's denominator"},
    {kToroid, "Ko = 0", [](ModelInput& in) { in.p.Ko = 0; }, 200, "core section's denominator"},
    {kToroid, "Kc = 0", [](ModelInput& in) { in.p.Kc = 0; }, 200, "core section's denominator"},
    {kToroid, "F = 0", [](ModelInput& in) { in.p.F = 0; }, 200, "core section's denominator"},
    {kToroid, "Kf < 0", [](ModelInput& in) { in.p.Kf = -1.11; }, 207, "root of a negative section"},
    {kToroid, "Pg < 0", [](ModelInput& in) { in.p.Pg = -100; }, 207, "root of a negative section"},
    {kToroid, "Pg = 0", [](ModelInput& in) { in.p.Pg = 0; }, 200, "every size 0: no surface"},
    {kToroid, "B1 = 0", [](ModelInput& in) { in.p.B1 = 0; }, 200, "loss law divides by B1"},
    {kToroid, "F1 = 0", [](ModelInput& in) { in.p.F1 = 0; }, 200, "loss law divides by F1"},
    {kToroid, "B1 < 0", [](ModelInput& in) { in.p.B1 = -1; }, 207, "logarithm of b/B1 < 0"},
    {kToroid, "F1 < 0", [](ModelInput& in) { in.p.F1 = -50; }, 207, "logarithm of F/F1 < 0"},
    {kToroid, "alpha = 0", [](ModelInput& in) { in.p.alpha = 0; }, 200, "no heat transfer"},
    // Densities: divisors only of the specific volume.
    {kShell, "gk_density = 0, volume",
     [](ModelInput& in) { in.p.gk_density = 0, in.criterion = Criterion::kVolume; }, 200,
     "gk/gk_density"},
    {kShell, "gc_density = 0, volume",
     [](ModelInput& in) { in.p.gc_density = 0, in.criterion = Criterion::kVolume; }, 200,
     "gc/gc_density"},
    {kShell, "gk_density = 0, mass", [](ModelInput& in) { in.p.gk_density = 0; }, 0,
     "weightless windings"},
    {kShell, "gc_density = 0, mass", [](ModelInput& in) { in.p.gc_density = 0; }, 0,
     "weightless and lossless core: pc/pk is 0"},
    {kToroid, "gk_density = 0, volume",
     [](ModelInput& in) { in.p.gk_density = 0, in.criterion = Criterion::kVolume; }, 200,
     "gk/gk_density"},
    {kToroid, "gc_density = 0, volume",
     [](ModelInput& in) { in.p.gc_density = 0, in.criterion = Criterion::kVolume; }, 200,
     "gc/gc_density"},
    {kToroid, "gk_density = 0, mass", [](ModelInput& in) { in.p.gk_density = 0; }, 0,
     "weightless windings"},
    {kToroid, "gc_density = 0, mass", [](ModelInput& in) { in.p.gc_density = 0; }, 0,
     "weightless and lossless core"},
    // Loss law: either exponential's argument at 127 ln 2 (88.03) or beyond, of either sign.
    {kShell, "AF = 500", [](ModelInput& in) { in.p.AF = 500; }, 205, "ln(1.2)*500 = 91.2"},
    {kShell, "AF = -500", [](ModelInput& in) { in.p.AF = -500; }, 205, "-91.2: no tiny result"},
    {kShell, "GM = 43", [](ModelInput& in) { in.GM = 43; }, 205, "ln(8)*43 = 89.4"},
    {kShell, "GM = -43", [](ModelInput& in) { in.GM = -43; }, 205, "-89.4: no tiny result"},
    {kShell, "AF = 500, b = B1", [](ModelInput& in) { in.p.AF = 500, in.v[0] = 1; }, 0,
     "ln(b/B1) = 0: the exponent does not matter"},
    {kToroid, "AF = 500", [](ModelInput& in) { in.p.AF = 500; }, 205, "ln(1.2)*500 = 91.2"},
    {kToroid, "AF = -500", [](ModelInput& in) { in.p.AF = -500; }, 205, "-91.2: no tiny result"},
    {kToroid, "GM = 43", [](ModelInput& in) { in.GM = 43; }, 205, "ln(8)*43 = 89.4"},
    {kToroid, "GM = -43", [](ModelInput& in) { in.GM = -43; }, 205, "-89.4: no tiny result"},
    // Winding fit of the toroid.
    {kToroid, "Ko = 1.2, R = 1", [](ModelInput& in) { in.p.Ko = 1.2, in.p.R = 1; }, 207,
     "the second winding overfills the hole"},
    {kToroid, "Ko = 2.5, R = 1", [](ModelInput& in) { in.p.Ko = 2.5, in.p.R = 1; }, 207,
     "already the first winding overfills the hole"},
    // A negative x squares away in the hole's area, so it is no fault of the core section.
    {kToroid, "x = -2", [](ModelInput& in) { in.v[2] = -2; }, 0,
     "negative radii and sizes, but every root of a positive number"},
    {kToroid, "x = -1", [](ModelInput& in) { in.v[2] = -1; }, 200,
     "r0 = -am/2: the mean circle lw, and with it the cooling surface, is 0"},
};

TEST(ModelFaults, EachInputStopsWithItsCode) {
  for (const FaultCase& row : kFaultCases) {
    ModelInput in = WorkedExample();
    row.apply(in);
    DesignQuantities q;
    EXPECT_EQ(StopCode([&] { EvaluateModel(ProblemOf(row.model, in), in.GM, in.v, q); }), row.code)
        << (row.model == kShell ? "shell: " : "toroid: ") << row.change << " (" << row.reason
        << ")";
  }
}

}  // namespace
}  // namespace trafo
