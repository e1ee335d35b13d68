// Enamelled round copper winding wire: the standard nominal diameters, and the wire of a winding
// chosen from them.
#pragma once

#include <array>

#include "support/real.h"

namespace trafo {

// Nominal conductor diameters of enamelled round copper winding wire, mm, from 0.050 to 5.000:
// the R20 series of preferred numbers as IEC 60317-0-1 (Table 1, column R 20) lists them.
inline constexpr std::array<double, 41> kWireDiameters = {
    0.050, 0.056, 0.063, 0.071, 0.080, 0.090, 0.100, 0.112, 0.125, 0.140, 0.160,
    0.180, 0.200, 0.224, 0.250, 0.280, 0.315, 0.355, 0.400, 0.450, 0.500, 0.560,
    0.630, 0.710, 0.800, 0.900, 1.000, 1.120, 1.250, 1.400, 1.600, 1.800, 2.000,
    2.240, 2.500, 2.800, 3.150, 3.550, 4.000, 4.500, 5.000};

// The wire of one winding: `strands` parallel strands of the nominal diameter `d`.
struct Wire {
  Real d;        // nominal (bare) diameter of one strand, mm
  Real strands;  // parallel strands, a whole number of at least 1

  friend bool operator==(const Wire&, const Wire&) = default;
};

// Copper section of the wire, all strands, mm2.
Real WireSection(const Wire& wire);

// The largest strand diameter worth winding at the working frequency F (Hz), mm: twice the skin
// depth of copper (66/sqrt(F) mm) but at most 2.5 mm, beyond which a round wire is hard to wind.
Real LargestStrandDiameter(Real F);

// The wire for a copper section of q mm2 at F Hz: the thinnest standard diameter whose section is
// not below q; where that one is thicker than LargestStrandDiameter(F) (or q exceeds the section
// of the thickest), parallel strands of the thickest standard diameter that is not, as many as
// make up q. Above about 7 MHz no standard diameter is thin enough, and strands of the thinnest
// are taken.
Wire ChooseWire(Real q, Real F);

// The least whole number, at least 1, not below x; x may exceed it by a billionth of itself, the
// rounding of the chain of operations that computed it (strands of a wire, turns of a winding).
Real WholeAtLeast(Real x);

}  // namespace trafo
