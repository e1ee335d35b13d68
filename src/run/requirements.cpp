#include "run/requirements.h"

#include <charconv>

#include "model/figures.h"
#include "run/usage_error.h"
#include "text/escaped.h"

namespace trafo::run {
namespace {

bool IsWoundName(std::string_view name) {
  const Figure* figure = FindFigure(name);
  return figure != nullptr && figure->of == FigureOf::kWindings &&
         figure->improves != Improves::kNotBounded;
}

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

}  // namespace

std::vector<Quantity> WoundQuantityTable(const WindingList& windings,
                                         const WindingOptions& options) {
  return BoundableQuantities(windings, options);
}

std::string RequirableNames(bool windings) {
  std::string names;
  for (const Figure& figure : Figures()) {
    if (figure.improves == Improves::kNotBounded) continue;
    if ((figure.of == FigureOf::kWindings) != windings) continue;
    // In two steps, which g++ 12 at -O3 compiles without a false warning.
    if (!names.empty()) names += ' ';
    names += figure.name;
  }
  return names;
}

namespace {

// Why a figure of the windings is not there: the voltages are missing. The voltage regulation
// is such a figure; the model's copper loss over the power is another name.
std::string NeedsVoltages(const std::string& name, const RequirementTerms& terms) {
  // In steps, which g++ 12 at -O3 compiles without a false warning.
  std::string text = "'";
  text += Escaped(name);
  text += "' is a figure of the windings and needs ";
  text += terms.voltages;
  if (name == "regulation") text += " (pk_share is the model's copper loss over the power, pk/Pg)";
  return text;
}

}  // namespace

Constraint ReadRequirement(const std::string& text, std::span<const Quantity> quantities,
                           const RequirementTerms& terms) {
  const std::string option(terms.require);
  ParsedConstraint parsed = ParseConstraint(text, quantities);
  if (parsed.constraint) {
    const Constraint& c = *parsed.constraint;
    const Figure* figure = c.quantity.figure;
    if (figure != nullptr && !Reachable(figure->range, c.bound == Bound::kAtMost, c.limit)) {
      Fail(option + ": no design meets '" + Escaped(text) + "': " + std::string(figure->name) +
           " lies " + std::string(figure->range.words));
    }
    return std::move(*parsed.constraint);
  }
  const std::size_t at = text.find_first_of("<>");
  const std::string name = text.substr(0, at);
  bool known = false;
  for (const Quantity& q : quantities) known = known || q.name == name;
  if (!known && IsWoundName(name)) Fail(option + ": " + NeedsVoltages(name, terms));
  if (!known && at != std::string::npos) {
    Fail(option + ": unknown quantity '" + Escaped(name) + "' (one of: " + RequirableNames(false) +
         "; with " + std::string(terms.voltages) + " also " + RequirableNames(true) + ")");
  }
  // An unquoted kpd>=0.9 reaches the program as "kpd", the shell having taken the rest as a
  // redirection of the output.
  const bool noBound = at == std::string::npos;
  Fail(option + ": " + Escaped(parsed.error) +
       (noBound && terms.shell ? " (quote it: the shell takes < and > as redirections)" : ""));
}

FrontRequest ReadFrontRequest(const std::string& text, std::span<const Quantity> quantities,
                              const RequirementTerms& terms) {
  const std::string option(terms.pareto);
  const std::size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  FrontRequest request;
  const Quantity* quantity = nullptr;
  for (const Quantity& q : quantities) {
    if (q.name == name) quantity = &q;
  }
  if (quantity == nullptr) {
    if (IsWoundName(name)) Fail(option + ": " + NeedsVoltages(name, terms));
    std::string names;
    for (const Quantity& q : quantities) {
      if (q.name != "obj") names += (names.empty() ? "" : " ") + q.name;
    }
    Fail(option + ": unknown quantity '" + Escaped(name) + "' (one of: " + names + ")");
  }
  if (name == "obj") Fail(option + ": obj is the criterion itself; name another quantity");
  request.quantity = *quantity;
  if (colon != std::string::npos) {
    const std::string countText = text.substr(colon + 1);
    int count = 0;
    const char* end = countText.data() + countText.size();
    const auto [stop, fault] = std::from_chars(countText.data(), end, count);
    if (countText.empty() || fault != std::errc() || stop != end || count < 2 ||
        count > kMaxFrontPoints) {
      Fail(option + ": '" + Escaped(countText) + "' is not a count of points from 2 to " +
           std::to_string(kMaxFrontPoints));
    }
    request.count = count;
  }
  return request;
}

std::string RequirementsText(std::span<const Constraint> constraints) {
  std::string text;
  for (const Constraint& c : constraints) text += (text.empty() ? "" : " ") + c.text;
  return text;
}

}  // namespace trafo::run
