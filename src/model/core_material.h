// A named core material: the loss law, density and stacking factor that the data file holds, the
// highest induction at which the material may work, and what the as-built figures take of it (its
// magnetising curve, whether its loss is typical or the grade's maximum, its building factor).
#pragma once

#include <string>
#include <vector>

#include "model/magnetising.h"
#include "model/records.h"

namespace trafo {

struct CoreMaterial {
  std::string name;
  double P1 = 0, B1 = 0, F1 = 0, AF = 0;    // W/kg at B1 (T) and F1 (Hz), exponent on b
  double Fn = 0, Fv = 0, GMH = 0, GMK = 0;  // the frequency exponent GMH at Fn ... GMK at Fv
  double gc_density = 0;                    // g/cm3
  double Kc = 0;                            // stacking factor at the usual thickness
  double b_max = 0;                         // highest working induction, T
  MagnetisingCurve curve;                   // empty where the table gives none
  std::string loss_type;                    // "typical" or "maximum"; empty where not given
  // The core loss of a core made of the material over the sheet's own (punching, stacking and
  // the joints of an EI core; the winding stress of a toroid): 1 where not given.
  double building_factor = 1;
};

// The problem with the material's figures in place of its own, and b_hi no higher than b_max. P1
// is the core's: the sheet's times the building factor.
void ApplyMaterial(const CoreMaterial& material, Problem& problem);

}  // namespace trafo
