#include "optim/constraints.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/number_text.h"

#include "model/windings.h"

namespace trafo {
namespace {

// A figure of the table as a quantity; a figure of the windings works them out at the point, which
// costs little beside the searches.
Quantity FigureQuantity(const Figure& figure, const std::optional<WindingVoltages>& voltages,
                        const WindingOptions& options) {
  Quantity quantity{std::string(figure.name), {}, figure.improves == Improves::kHigher, &figure};
  if (figure.of != FigureOf::kWindings) {
    quantity.value = [&figure](const Problem& problem, const DesignVector& v,
                               const DesignQuantities& q) {
      FigureSource source;
      source.problem = &problem;
      source.point = &v;
      source.q = &q;
      return FigureNumber(ReadFigure(figure, source));
    };
    return quantity;
  }
  quantity.value = [&figure, u = *voltages, options](
                       const Problem& problem, const DesignVector& v, const DesignQuantities& q) {
    const Windings w = DesignWindings(problem, v, q, u, options);
    FigureSource source;
    source.problem = &problem;
    source.point = &v;
    source.q = &q;
    source.windings = &w;
    return FigureNumber(ReadFigure(figure, source));
  };
  return quantity;
}

std::string Names(std::span<const Quantity> quantities) {
  std::string names;
  for (const Quantity& quantity : quantities) names += (names.empty() ? "" : " ") + quantity.name;
  return names;
}

ParsedConstraint Error(std::string_view text, const std::string& problem) {
  return {std::nullopt, "constraint '" + std::string(text) + "': " + problem};
}

}  // namespace

std::vector<Quantity> BoundableQuantities(const std::optional<WindingVoltages>& voltages,
                                          const WindingOptions& options) {
  std::vector<Quantity> table;
  const std::size_t secondaries = voltages ? voltages->secondaries.size() : 1;
  for (const Figure& figure : Figures(secondaries)) {
    if (figure.improves == Improves::kNotBounded) continue;
    if (figure.of == FigureOf::kWindings && !voltages) continue;
    table.push_back(FigureQuantity(figure, voltages, options));
  }
  return table;
}

double QuantityWithWindings(const Constraint& c, const Problem& problem, const DesignVector& v,
                            const DesignQuantities& q, const Windings& w) {
  if (c.quantity.figure != nullptr && c.quantity.figure->of == FigureOf::kWindings) {
    FigureSource source;
    source.problem = &problem;
    source.point = &v;
    source.q = &q;
    source.windings = &w;
    return FigureNumber(ReadFigure(*c.quantity.figure, source));
  }
  return c.quantity.value(problem, v, q);
}

std::span<const Quantity> DesignQuantityTable() {
  static const std::vector<Quantity> table = BoundableQuantities(std::nullopt);
  return table;
}

ParsedConstraint ParseConstraint(std::string_view text, std::span<const Quantity> quantities) {
  const std::size_t at = text.find_first_of("<>");
  if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != '=') {
    return Error(text, "expected NAME<=VALUE or NAME>=VALUE");
  }
  const std::string_view name = text.substr(0, at), number = text.substr(at + 2);
  const Quantity* quantity = nullptr;
  for (const Quantity& candidate : quantities) {
    if (candidate.name == name) quantity = &candidate;
  }
  if (!quantity) {
    return Error(
        text, "unknown quantity '" + std::string(name) + "' (one of: " + Names(quantities) + ")");
  }
  const std::optional<double> limit = ParseNumberText(number);
  if (!limit) return Error(text, "the value '" + std::string(number) + "' is not a number");
  return {Constraint{*quantity, text[at] == '<' ? Bound::kAtMost : Bound::kAtLeast, *limit,
                     std::string(text)},
          {}};
}

double SignedViolation(const Constraint& c, double value) {
  const double scale = c.limit != 0 ? std::fabs(c.limit) : 1.0;
  const double excess = c.bound == Bound::kAtMost ? value - c.limit : c.limit - value;
  return excess / scale;
}

double ViolationSum(std::span<const Constraint> constraints, const Problem& problem,
                    const DesignVector& v, const DesignQuantities& q) {
  double sum = 0;
  for (const Constraint& c : constraints) {
    sum += std::max(0.0, SignedViolation(c, c.quantity.value(problem, v, q)));
  }
  return sum;
}

}  // namespace trafo
