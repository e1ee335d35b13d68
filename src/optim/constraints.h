// Requirements on a design besides the allowed overheat: a bound on any quantity that a design has
// (`kpd>=0.9`, `am<=0.05`, `regulation<=0.03`), their text form and how far a design breaks them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/figures.h"
#include "model/records.h"
#include "model/windings.h"

namespace trafo {

// Whether the model's answer at v describes a transformer: every design variable (z of a toroid,
// which enters no formula, aside), every size am, bm, cok, s, both weights, both losses and the
// overheat positive. A box or parameters beyond physical sense (a negative x, a negative heat
// transfer alpha that cools the transformer below its surroundings) give points that do not; a
// design method leaves them out as it does a point where the model faults.
//
// A design must also transmit power: a point whose losses reach the power (kpd <= 0, as a Pg of
// 1e-30 gives everywhere) is never a design method's result either.
inline bool DescribesTransformer(TransformerType type, const DesignVector& v,
                                 const DesignQuantities& q) {
  const bool toroid = type == TransformerType::kToroidal;
  return v.b().value > 0 && v.j().value > 0 && v.x().value > 0 && v.y().value > 0 &&
         (toroid || v.z().value > 0) && q.am.value > 0 && q.bm.value > 0 && q.cok.value > 0 &&
         q.s.value > 0 && q.gk.value > 0 && q.gc.value > 0 && q.pc.value > 0 && q.pk.value > 0 &&
         q.t.value > 0;
}

// A quantity of a design by name. `value` may raise the run-time stop (a quantity derived from the
// design can fault as the model does): the design then counts as unusable.
struct Quantity {
  using Extractor =
      std::function<double(const Problem&, const DesignVector&, const DesignQuantities&)>;
  std::string name;
  Extractor value;
  bool higherIsBetter = false;     // the direction a trade-off front improves it in (kpd only)
  const Figure* figure = nullptr;  // its entry in the table of figures, where it has one
};

// The windings of a design: the primary's voltage and the secondaries.
using WindingVoltages = WindingList;

// The quantities that a bound may take (model/figures.h): those of every design, as the model
// computes them at a point (kpd a fraction), and with voltages the windings' figures as built,
// worked out again at each point at those voltages.
// The windings are built and heated as `options` say.
std::vector<Quantity> BoundableQuantities(const std::optional<WindingVoltages>& voltages,
                                          const WindingOptions& options = {});

// The quantities of every design: b j x y z t obj am bm cok kpd s pc pk lw gk gc pk_share, those
// of BoundableQuantities without voltages.
std::span<const Quantity> DesignQuantityTable();

enum class Bound { kAtMost, kAtLeast };  // NAME<=VALUE, NAME>=VALUE

struct Constraint {
  Quantity quantity;
  Bound bound = Bound::kAtMost;
  double limit = 0;
  std::string text;  // as written, for the design's summary
};

// A constraint read from its text form, or what is wrong with it (one line, for a usage error).
struct ParsedConstraint {
  std::optional<Constraint> constraint;  // empty when the text is not sound
  std::string error;
};

// Reads NAME<=VALUE or NAME>=VALUE, NAME one of `quantities` and VALUE a finite decimal number.
// Blanks around the parts are not allowed: the text is one command-line word.
ParsedConstraint ParseConstraint(std::string_view text, std::span<const Quantity> quantities);

// How far `c` is broken, as a share of its limit (of 1 where the limit is 0): positive where the
// design breaks it, zero or negative where it meets it.
double SignedViolation(const Constraint& c, double value);

// The measure of a design that breaks constraints: the sum of the positive relative violations of
// `constraints` (0 when it meets them all). Raises the run-time stop where a quantity faults.
double ViolationSum(std::span<const Constraint> constraints, const Problem& problem,
                    const DesignVector& v, const DesignQuantities& q);

// The value of the constraint's quantity at a point whose windings `w` are already worked out: a
// figure of the windings is read from them, any other is computed at the point.
double QuantityWithWindings(const Constraint& c, const Problem& problem, const DesignVector& v,
                            const DesignQuantities& q, const Windings& w);

}  // namespace trafo
