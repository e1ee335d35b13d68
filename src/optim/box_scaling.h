// The search box as the thorough, as-built and trade-off searches see it: each coordinate a share
// of its side, from 0 at the lower bound to 1 at the upper, so that one step means as much along
// every side. Inline: the searches convert every point they evaluate.
#pragma once

#include <algorithm>

#include "model/records.h"

namespace trafo {

// The search box with each coordinate's bounds in order, whichever way round the problem gives
// them.
struct OrderedBox {
  DesignVector lo, hi;
};

inline OrderedBox InOrder(const SearchBox& box) {
  OrderedBox ordered;
  for (int k = 0; k < kDesignVariables; ++k) {
    ordered.lo[k] = std::min(box.Lo[k].value, box.Hi[k].value);
    ordered.hi[k] = std::max(box.Lo[k].value, box.Hi[k].value);
  }
  return ordered;
}

// Coordinate k at the share u of its side, held to the side, which rounding could otherwise
// leave by a unit in the last place.
inline double AtShare(const OrderedBox& box, int k, double u) {
  const double lo = box.lo[k].value, hi = box.hi[k].value;
  return std::clamp(lo + u * (hi - lo), lo, hi);
}

// The share of side k at which `value` lies, held to [0, 1]; 0 on a side of zero width, whose one
// value every share gives.
inline double ShareOf(const OrderedBox& box, int k, double value) {
  const double lo = box.lo[k].value, width = box.hi[k].value - lo;
  return width > 0 ? std::clamp((value - lo) / width, 0.0, 1.0) : 0.0;
}

}  // namespace trafo
