// The penalised objective of the design method and its best-point record.
#pragma once

#include "model/records.h"
#include "optim/search_settings.h"

namespace trafo {

// The least penalised value of one design's searches and the earliest point where it was reached.
struct BestRecord {
  Real bestPen = kNoRecord;
  DesignVector bestX;  // all zeros until a value below kNoRecord is met
};

// The penalty rule of every design method: the criterion plus kPenaltyWeight per degree by which
// the overheat t exceeds t_max, strictly, so the penalty never lowers the value. For the checked
// Real of the legacy method (whose difference t - t_max is checked also where it is not weighted)
// and for the doubles of the thorough one.
template <class Number>
Number Penalised(Number obj, Number t, Number t_max) {
  const Number weight = t > t_max ? Number(kPenaltyWeight) : Number(0);
  return (t - t_max) * weight + obj;
}

// The criterion value of problem's model at v (with GM), plus kPenaltyWeight per degree by which
// the design overheats above t_max. Leaves the model's quantities at v in q; keeps in `best` the
// least value and the earliest point where it was computed.
Real Objective(const Problem& problem, Real GM, DesignVector v, DesignQuantities& q,
               BestRecord& best);

}  // namespace trafo
