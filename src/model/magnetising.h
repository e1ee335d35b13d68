// The magnetising current of a core: the peak field H that a material needs for a peak
// induction B at 50 Hz (its magnetising curve), the ampere-turns of a sine induction over one
// cycle, and the first peak of the inrush current.
#pragma once

#include <string>
#include <vector>

#include "support/real.h"

namespace trafo {

// One point of a magnetising curve: peak induction B (T) and the peak field H (A/m) it takes.
struct MagnetisingPoint {
  double B = 0;
  double H = 0;

  friend bool operator==(const MagnetisingPoint&, const MagnetisingPoint&) = default;
};

// Points of rising B and H, from the knee to saturation; empty: the material has none.
using MagnetisingCurve = std::vector<MagnetisingPoint>;

// What is wrong with a curve (one line), or empty where it is sound: at least two points, B and
// H positive and rising from point to point.
std::string CurveFault(const MagnetisingCurve& curve);

// The peak field for the peak induction B (T, 0 or more), A/m: below the first point H rises in
// proportion to B; between two points ln H runs linearly in B (the curve's knee is exponential
// to a fair approximation); above the last point, the saturation, each further tesla takes 1/mu0
// as in air.
Real PeakField(const MagnetisingCurve& curve, Real B);

// The rms ampere-turns that a sine induction of peak B (T) takes through a core of mean magnetic
// path lFe (m) in series with an effective air gap (m): H(B sin wt)*lFe + B sin wt*gap/mu0,
// sampled over a quarter cycle (the rest repeats it) and its rms taken.
Real MagnetisingAmpereTurns(const MagnetisingCurve& curve, Real B, Real lFe, Real gap);

// The peak ampere-turns of the induction B (T) held: H(B)*lFe + B*gap/mu0.
Real PeakAmpereTurns(const MagnetisingCurve& curve, Real B, Real lFe, Real gap);

inline constexpr double kMu0 = 1.25663706212e-6;  // magnetic constant, H/m

}  // namespace trafo
