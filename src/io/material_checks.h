// Whether a core material's figures describe a material at all: a table's row (or the figures a
// Python caller gives) with a stacking factor above 1, an induction no iron reaches or the
// frequency range reversed is refused, its column named, before any design runs on it.
//
// The bounds, which doc/catalogues.md lists with their sources:
//   P1, F1                   positive (a loss, a frequency);
//   AF, GMH, GMK             positive (exponents of the induction and the frequency);
//   B1, b_max                above 0 and at most 2.5 T: no soft magnetic material saturates above
//                            iron-cobalt, about 2.45 T (Bozorth, Ferromagnetism);
//   Fn, Fv                   positive, Fn below Fv (the loss's frequency exponent runs from GMH
//                            at Fn to GMK at Fv);
//   gc_density               above 0 and at most 23 g/cm3: no solid is denser than osmium's
//                            22.59 g/cm3;
//   Kc                       above 0 and at most 1 (the share of the stack that is iron).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/core_material.h"

namespace trafo {

struct MaterialFault {
  std::string_view column;  // the figure's name, as the table's header names it
  std::string what;         // "Kc 5 is above 1: a stacking factor is ...", the column named first
};

// The first figure of `material` outside those bounds, in the order of the table's columns.
std::optional<MaterialFault> MaterialFaultOf(const CoreMaterial& material);

}  // namespace trafo
