#include "model/magnetising.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace trafo {
namespace {

// Samples of a quarter cycle: 24 steps take the rms of the shipped curves, knee and saturation
// included, within 0.02 % of 4096 steps.
constexpr int kQuarterSamples = 24;

// sin wt at the middle of each step, so that the sum is the midpoint rule over the quarter.
struct QuarterSines {
  std::array<double, kQuarterSamples> value;
  QuarterSines() {
    for (int k = 0; k < kQuarterSamples; ++k) {
      value[k] = std::sin((k + 0.5) / kQuarterSamples * std::numbers::pi / 2);
    }
  }
};

}  // namespace

std::string CurveFault(const MagnetisingCurve& curve) {
  if (curve.size() < 2) return "a magnetising curve has two points or more";
  double B = 0, H = 0;
  for (const MagnetisingPoint& p : curve) {
    if (!(std::isfinite(p.B) && std::isfinite(p.H) && p.B > B && p.H > H)) {
      return "the points of a magnetising curve rise in B and in H";
    }
    B = p.B;
    H = p.H;
  }
  return {};
}

Real PeakField(const MagnetisingCurve& curve, Real B) {
  const MagnetisingPoint& first = curve.front();
  if (!(B > first.B)) return B * (first.H / first.B);
  for (std::size_t k = 1; k < curve.size(); ++k) {
    const MagnetisingPoint& lo = curve[k - 1];
    const MagnetisingPoint& hi = curve[k];
    if (B > hi.B) continue;
    const Real share = (B - lo.B) / (hi.B - lo.B);
    return lo.H * Exp(share * Ln(Real{hi.H / lo.H}));
  }
  const MagnetisingPoint& last = curve.back();
  return last.H + (B - last.B) / kMu0;
}

Real PeakAmpereTurns(const MagnetisingCurve& curve, Real B, Real lFe, Real gap) {
  return PeakField(curve, B) * lFe + B * gap / kMu0;
}

Real MagnetisingAmpereTurns(const MagnetisingCurve& curve, Real B, Real lFe, Real gap) {
  static const QuarterSines sines;
  Real sum = 0;
  for (const double sine : sines.value) {
    const Real NI = PeakAmpereTurns(curve, B * sine, lFe, gap);
    sum += NI * NI;
  }
  return Sqrt(sum / kQuarterSamples);
}

}  // namespace trafo
