#include "model/winding_build.h"

#include <cmath>
#include <numbers>

namespace trafo {
namespace {

// A quotient that is a whole number in exact arithmetic may come out a billionth below it after
// the rounded operations that computed it: it still counts as that whole number.
constexpr double kWholeTolerance = 1e-9;

Real WholeAtMost(Real x) {
  const double whole = std::floor(x.value * (1 + kWholeTolerance));
  return whole < 0 ? 0 : whole;
}

// The layers of one winding in a straight window: turns per layer, layers and build.
struct Layers {
  Real d_overall, turns_per_layer, layers, build;
};

Layers StraightLayers(Real usableHeight, const WindingToBuild& w, const BuildSettings& s) {
  Layers l;
  l.d_overall = OverallDiameter(w.wire.d, s.wire_grade);
  const Real group = w.wire.strands * l.d_overall;
  l.turns_per_layer = WholeAtMost(usableHeight / group);
  // A group that no layer holds is counted one turn a layer; the design does not fit anyway.
  const Real perLayer = l.turns_per_layer < 1 ? Real{1} : l.turns_per_layer;
  l.layers = WholeAtLeast(w.N / perLayer);
  l.build = l.layers * l.d_overall + (l.layers - 1) * s.layer_insulation;
  return l;
}

// The layers of one winding laid inward from radius r (mm, the inner side of what lies under
// them); r moves to the inner side of the last layer. `leftOver` gathers the section (mm2) of
// the turns that the closing hole leaves unplaced.
Layers RingLayers(Real& r, const WindingToBuild& w, const BuildSettings& s, Real& leftOver) {
  const Real twoPi = 2 * std::numbers::pi;
  Layers l;
  l.d_overall = OverallDiameter(w.wire.d, s.wire_grade);
  const Real group = w.wire.strands * l.d_overall;
  const Real start = r;
  Real left = w.N;
  while (left > 0) {
    const Real fit =
        r > l.d_overall / 2 ? WholeAtMost(twoPi * (r - l.d_overall / 2) / group) : Real{0};
    if (fit < 1) {
      leftOver += left * group * l.d_overall;
      break;
    }
    if (l.layers == 0) l.turns_per_layer = fit;
    if (l.layers > 0) r -= s.layer_insulation;
    r -= l.d_overall;
    l.layers += 1;
    left = fit < left ? left - fit : Real{0};
  }
  l.build = start - r;
  return l;
}

}  // namespace

std::string BuildSettingFault(std::string_view name, double value) {
  const std::string shown(name);
  if (name == "wire_grade") {
    return value == 1 || value == 2 ? "" : "wire_grade is 1 or 2";
  }
  if (name == "hole_share") {
    return value >= 0 && value < 1 ? "" : "hole_share is a share from 0 to below 1";
  }
  return std::isfinite(value) && value >= 0 && value < 1e6 ? ""
                                                           : shown + " is a size in mm, 0 or more";
}

Real OverallDiameter(Real d, Real grade) {
  const std::array<double, 41>& overall =
      grade == 2 ? kOverallDiametersGrade2 : kOverallDiametersGrade1;
  std::size_t k = 0;
  while (k + 1 < kWireDiameters.size() && kWireDiameters[k] < d.value) ++k;
  return d + (overall[k] - kWireDiameters[k]);
}

WindingBuild ShellWindingBuild(Real height, Real width, std::span<const WindingToBuild> windings,
                               const BuildSettings& s) {
  const Real usable = height - 2 * s.former_wall - 2 * s.end_margin;
  WindingBuild b;
  b.build = s.former_wall;
  bool layersHold = true;
  for (std::size_t k = 0; k < windings.size(); ++k) {
    const Layers l = StraightLayers(usable, windings[k], s);
    b.windings.push_back({l.d_overall, l.turns_per_layer, l.layers});
    if (k > 0) b.build = b.build + s.winding_insulation;
    b.build = b.build + l.build;
    layersHold = layersHold && l.turns_per_layer >= 1;
  }
  b.build = b.build + s.outer_wrap;
  b.window_build = width;
  b.fits = layersHold && !(b.build > b.window_build);
  return b;
}

Real LeastHole(Real innerDiameter, const BuildSettings& s) {
  const Real share = s.hole_share * innerDiameter;
  return share < s.hole_min ? s.hole_min : share;
}

WindingBuild ToroidWindingBuild(Real innerDiameter, std::span<const WindingToBuild> windings,
                                const BuildSettings& s) {
  const Real r0 = innerDiameter / 2;
  Real r = r0 - s.former_wall;
  Real leftOver = 0;
  WindingBuild b;
  b.toroid = true;
  for (std::size_t k = 0; k < windings.size(); ++k) {
    if (k > 0) r -= s.winding_insulation;
    const Layers l = RingLayers(r, windings[k], s, leftOver);
    b.windings.push_back({l.d_overall, l.turns_per_layer, l.layers});
  }
  r -= s.outer_wrap;
  b.build = r0 - r;
  if (leftOver > 0) b.build += Sqrt(leftOver / std::numbers::pi);
  b.hole_left = leftOver > 0 || r < 0 ? Real{0} : 2 * r;
  const Real least = LeastHole(innerDiameter, s);
  b.window_build = r0 - least / 2;
  b.fits = leftOver == 0 && !(b.hole_left < least);
  return b;
}

}  // namespace trafo
