// A core one can buy, by its sizes, and where it sits among the model's design variables.
//
// The model sizes a core by am (the tongue, or the ring's radial width), bm (the stack depth, or
// the ring's height) and the relative dimensions x = cok/am, y = bm/am and z = h/am (h the window
// height, which the model's core volume and cooling surface take as 2.2·z·am). A core of fixed
// sizes is therefore one point in x, y, z, and one core section s = am·bm: the power equation
// then ties the current density to the induction, and the copper share of the window follows
// from the two (PinnedToCore).
#pragma once

#include <optional>
#include <string>

#include "model/records.h"
#include "model/winding_build.h"

namespace trafo {

// The sizes of a core, mm. Shell-type: tongue (centre leg) width, stack depth, window width and
// window height. Toroid: outer and inner diameter and height; the shell-only sizes are 0.
struct CoreSizes {
  TransformerType type = TransformerType::kShell;
  double tongue = 0, stack = 0, windowWidth = 0, windowHeight = 0;
  double outer = 0, inner = 0, height = 0;
};

// A core of a catalogue; mass (kg) and price are a user's own figures, where a table has them.
struct CatalogueCore {
  std::string name;
  CoreSizes sizes;
  std::optional<double> mass;
  std::optional<double> price;
};

// The core in the model's terms (sizes in m).
struct CoreShape {
  Real am, bm, cok;  // as DesignQuantities holds them
  Real x, y, z;      // cok/am, bm/am, window height/am (a toroid's z: 1, which no formula uses)
};
CoreShape ShapeOf(const CoreSizes& sizes);

// The problem and design vector at which the model of `problem`'s type gives exactly this core's
// am, bm and cok at induction b and current density j: x, y, z of the core, and the fill factor
// Ko set to the copper share that the power equation asks of this core section at b and j
// (the rest of `problem` kept, the box's x, y and z narrowed to the core's). The model at
// (pinned.problem, pinned.point) is then the core designed as built at b and j.
struct PinnedDesign {
  Problem problem;
  DesignVector point;
};
PinnedDesign PinnedToCore(const Problem& problem, const CoreShape& shape, Real b, Real j);

// The current density at which `problem`'s own Ko fills this core's window at induction b: the
// model's free design at the core's x, y, z and this b and j has the core's sizes.
Real CurrentDensityAt(const Problem& problem, const CoreShape& shape, Real b);

}  // namespace trafo

namespace trafo {

// The outer sizes of the transformer on a core, mm. Shell-type: the lamination's length and
// height, with outer legs and yokes half the tongue as in a waste-less lamination (2·tongue +
// 2·window width by window height + tongue), and the stack. Toroid: the wound ring's outer
// diameter, hole and height, its windings' radial build inside the ring taken over the outer side
// and the flat faces too (there the same turns spread over a longer circumference, so the ring
// is a little smaller than this).
struct OuterSizes {
  double length = 0, height = 0, depth = 0;      // shell-type
  double outer = 0, inner = 0, woundHeight = 0;  // toroid
};
OuterSizes OuterSizesOf(const CoreSizes& sizes, const WindingBuild& build);

// What a table shows of a design on a catalogue core: the core, and where the core gave windings
// its outer sizes and mass as built, whether it holds and, where not, why.
struct CoreRow {
  const CatalogueCore* core = nullptr;
  bool designed = false;
  OuterSizes outer;      // mm
  double massBuilt = 0;  // core and copper, kg
  bool holds = false;
  std::string fails;  // the first failed check's reason; empty where the core holds
};

}  // namespace trafo
