// Helpers shared by the optimizer's tests: design vectors, boxes, and objectives that keep a trace.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "model/records.h"

namespace trafo {

using Values = std::array<double, kDesignVariables>;

inline DesignVector Point(const Values& v) {
  DesignVector p;
  for (int k = 0; k < kDesignVariables; ++k) p[k] = v[k];
  return p;
}

inline Values ValuesOf(const DesignVector& p) {
  Values v{};
  for (int k = 0; k < kDesignVariables; ++k) v[k] = p[k].value;
  return v;
}

inline SearchBox Box(const Values& lo, const Values& hi) {
  return {Point(lo), Point(hi)};
}

// A synthetic objective that keeps every point it is asked for, in order.
struct Traced {
  std::function<Real(const DesignVector&)> f;
  std::vector<DesignVector> points;

  Real operator()(DesignVector v) {
    points.push_back(v);
    return f(v);
  }
};

}  // namespace trafo
