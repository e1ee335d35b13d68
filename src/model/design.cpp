#include "model/design.h"

#include <algorithm>
#include <string_view>

#include "model/parameters.h"

namespace trafo {
namespace {

void Append(std::string& text, std::string_view name) {
  if (!text.empty()) text += ' ';
  text += name;
}

}  // namespace

DesignSummary SummarizeDesign(const Problem& problem, const DesignVector& point,
                              const DesignQuantities& q) {
  const ParameterSet& p = problem.params;
  DesignSummary summary;
  summary.tMet = !(q.t > p.t_max);
  const int variables = problem.type == TransformerType::kToroidal ? 4 : kDesignVariables;
  for (int k = 0; k < variables; ++k) {
    const Real lo = problem.box.Lo[k];
    const Real hi = problem.box.Hi[k];
    if (lo == hi) continue;
    summary.onLo[k] = point[k] == lo;
    summary.onHi[k] = point[k] == hi;
  }
  // The loss coefficient runs on the straight line through (Fn, GMH) and (Fv, GMK), whichever
  // of the two frequencies is the lower.
  summary.fExtrapolated = p.F < std::min(p.Fn, p.Fv) || p.F > std::max(p.Fn, p.Fv);
  summary.negativeKpd = q.kpd < 0;
  summary.negativeOverheat = q.t < 0;
  return summary;
}

bool OnAnyBound(const DesignSummary& summary) {
  for (int k = 0; k < kDesignVariables; ++k) {
    if (summary.onLo[k] || summary.onHi[k]) return true;
  }
  return false;
}

std::string OnBoundsText(const DesignSummary& summary) {
  std::string text;
  for (const BoundInfo& bound : kBounds) {
    const auto& side = bound.upper ? summary.onHi : summary.onLo;
    if (side[bound.variable]) Append(text, bound.name);
  }
  return text;
}

std::string NotesText(const DesignSummary& summary) {
  std::string text;
  if (summary.fExtrapolated) Append(text, "F_extrapolated");
  if (summary.negativeKpd) Append(text, "negative_kpd");
  if (summary.negativeOverheat) Append(text, "negative_overheat");
  if (summary.requirementsBroken) Append(text, "requirements_not_met");
  return text;
}

}  // namespace trafo
