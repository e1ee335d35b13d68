// The build of the windings: whether the turns of standard enamelled wire, layer upon layer with
// their insulations, go into the core's window. One function per core type, each a pure function
// of the core's geometry and the two windings.
#pragma once

#include <array>
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "model/wire_series.h"
#include "support/real.h"

namespace trafo {

// What the windings need besides the wire, in mm, and the enamel's grade. The defaults are a
// small transformer's usual allowances.
struct BuildSettings {
  Real former_wall = 1.0;         // wall of the former (toroid: the core's insulating cover)
  Real end_margin = 1.0;          // free height at each end of the winding (shell-type)
  Real layer_insulation = 0.05;   // between two layers of one winding
  Real winding_insulation = 0.2;  // between the two windings
  Real outer_wrap = 0.3;          // over the outer winding
  Real hole_share = 0.25;         // toroid: the least hole left, a share of the inner diameter
  // Toroid: the least hole left, mm, whatever the ring: a winding machine's shuttle, its ring
  // and slider with the wire, passes the hole at every turn, and a hole of 5 mm passes none;
  // 6 mm, just above, is taken as the least that a small shuttle passes. 0 for the share alone
  // (a ring wound by hand with a needle).
  Real hole_min = 6;
  Real wire_grade = 1;  // IEC 60317-0-1 grade of the enamel: 1 or 2

  friend bool operator==(const BuildSettings&, const BuildSettings&) = default;
};

// The settings by name, as --set and the Python module take them.
struct BuildSettingInfo {
  Real BuildSettings::*member;
  std::string_view name;
  std::string_view unit;
};
inline constexpr BuildSettingInfo kBuildSettings[] = {
    {&BuildSettings::former_wall, "former_wall", "mm"},
    {&BuildSettings::end_margin, "end_margin", "mm"},
    {&BuildSettings::layer_insulation, "layer_insulation", "mm"},
    {&BuildSettings::winding_insulation, "winding_insulation", "mm"},
    {&BuildSettings::outer_wrap, "outer_wrap", "mm"},
    {&BuildSettings::hole_share, "hole_share", ""},
    {&BuildSettings::hole_min, "hole_min", "mm"},
    {&BuildSettings::wire_grade, "wire_grade", ""},
};

// What is wrong with `value` for the setting `name` (one line), or empty where it is sound: the
// sizes are finite and not negative, hole_share lies in [0, 1), wire_grade is 1 or 2.
std::string BuildSettingFault(std::string_view name, double value);

// Maximum overall diameters (mm) of enamelled round copper wire of the nominal diameters
// kWireDiameters, element for element, grade 1 and grade 2: IEC 60317-0-1, Table 1 (Dimensions),
// as the national adoptions (EN 60317-0-1, IS 13730-0-1) publish it.
inline constexpr std::array<double, 41> kOverallDiametersGrade1 = {
    0.060, 0.067, 0.076, 0.084, 0.094, 0.105, 0.117, 0.130, 0.144, 0.160, 0.182,
    0.204, 0.226, 0.252, 0.281, 0.312, 0.349, 0.392, 0.439, 0.491, 0.544, 0.606,
    0.679, 0.762, 0.855, 0.959, 1.062, 1.184, 1.316, 1.468, 1.670, 1.872, 2.074,
    2.316, 2.578, 2.880, 3.233, 3.635, 4.088, 4.591, 5.093};
inline constexpr std::array<double, 41> kOverallDiametersGrade2 = {
    0.066, 0.074, 0.083, 0.091, 0.101, 0.113, 0.125, 0.139, 0.154, 0.171, 0.194,
    0.217, 0.239, 0.266, 0.297, 0.329, 0.367, 0.411, 0.459, 0.513, 0.566, 0.630,
    0.704, 0.789, 0.884, 0.989, 1.093, 1.217, 1.349, 1.502, 1.706, 1.909, 2.112,
    2.355, 2.618, 2.922, 3.276, 3.679, 4.133, 4.637, 5.141};

// The maximum overall diameter (mm) of one strand of nominal diameter d (a value of
// kWireDiameters) in the grade (2 for grade 2, grade 1 otherwise). A diameter outside the series
// takes the increase of the nearest series diameter not below it (the thickest one's above it).
Real OverallDiameter(Real d, Real grade);

// One winding to be built: N whole turns of `wire`.
struct WindingToBuild {
  Real N;
  Wire wire;
};

// How one winding's turns lie. Sizes in mm.
struct LayeredWinding {
  Real d_overall;        // overall diameter of one strand
  Real turns_per_layer;  // turns (strand groups) of the first, fullest layer
  Real layers;

  friend bool operator==(const LayeredWinding&, const LayeredWinding&) = default;
};

// How the windings are built, the primary's first. Sizes in mm.
struct WindingBuild {
  std::vector<LayeredWinding> windings;
  // Shell-type: the width the windings take in the window, former wall and insulations included.
  // Toroid: the radial build inside the ring, from the core's inner surface inward.
  Real build;
  // What the window allows: the window width (shell-type); the inner radius less half the least
  // hole, LeastHole (toroid).
  Real window_build;
  Real hole_left;       // toroid: diameter of the hole left inside the windings; 0 for shell
  bool toroid = false;  // hole_left is a figure of this build
  bool fits = false;    // build <= window_build

  friend bool operator==(const WindingBuild&, const WindingBuild&) = default;
};

// Shell-type: the windings on a former in a window of `height` by `width` (mm), one over the
// other in their order, the first (the primary) next to the former. Each layer takes floor(usable height / (strands x overall diameter)) turns,
// the usable height being the window height less the former's two cheeks (former_wall each) and
// the two end margins; a winding takes ceil(N / turns per layer) layers and builds layers x
// overall diameter + (layers - 1) x layer_insulation. The window holds former_wall + build1 +
// winding_insulation + build2 (+ winding_insulation + build3 ...) + outer_wrap. A strand group taller than the usable height gives
// 0 turns per layer; its winding is then counted one turn a layer, and it does not fit.
WindingBuild ShellWindingBuild(Real height, Real width, std::span<const WindingToBuild> windings,
                               const BuildSettings& settings);

// Toroid: the windings through the hole of a ring of inner diameter `innerDiameter` (mm), in
// their order, the primary first, on the core's cover (former_wall). The layers go inward; each takes as many
// strand groups as the circumference through its wires' centres holds, floor(2 pi (r - d/2) /
// (strands x d)) at the radius r of its outer side, and the next one starts d +
// layer_insulation further in; between two windings winding_insulation, over the last one
// outer_wrap. It fits when the hole left is at least the least hole, LeastHole. Where the
// hole closes before the turns are placed, the turns left over count as a disc of their section
// in the build, and the hole left is 0.
// Toroid: the least hole the windings leave in a ring of inner diameter `innerDiameter` (mm):
// hole_share of it, and at least hole_min.
Real LeastHole(Real innerDiameter, const BuildSettings& settings);

WindingBuild ToroidWindingBuild(Real innerDiameter, std::span<const WindingToBuild> windings,
                                const BuildSettings& settings);

}  // namespace trafo
