#include "run/front_rows.h"

#include <utility>

#include "optim/built_search.h"
#include "optim/trade_off_front.h"
#include "run/case_name.h"
#include "run/design_windings.h"
#include "run/table_fields.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {

std::string FrontName(const DesignCase& c, const Quantity& quantity) {
  CaseParts parts = PartsOf(c);
  parts.swept = nullptr;
  return CaseName(parts, {FileForm::kAsGiven, " ", " "}) + " " + quantity.name;
}

FrontRows FrontRowsOf(DesignCase c, const FrontRequest& request) {
  FrontRows rows;
  const Quantity& quantity = request.quantity;
  const std::string name = FrontName(c, quantity);
  TradeOffFront front;
  // The built search: a front of designs as built.
  const bool built = c.search->needsVoltages && c.voltages;
  try {
    if (c.data->readStop) throw *c.data->readStop;
    front =
        built ? DesignBuiltFront(c.problem, quantity, request.count, c.requirements,
                                 {*c.voltages, c.winding}, *c.cancel)
              : DesignTradeOffFront(c.problem, quantity, request.count, c.requirements, *c.cancel);
  } catch (const RuntimeStop& stop) {
    Outcome stopped;
    stopped.front = name;
    stopped.stop = stop;
    stopped.c = std::move(c);
    rows.note = Escaped(name) + ": no front, the design stopped with " + std::to_string(stop.code);
    rows.outcomes.push_back(std::move(stopped));
    rows.values.push_back(0);
    rows.stopped = true;
    return rows;
  }
  int unusable = 0;
  for (const FrontPoint& p : front.points) {
    if (!p.usable) ++unusable;
    if (!p.usable || p.dominated) continue;
    Outcome row;
    row.c = c;
    row.design = p.result.design;
    row.constrained = p.result;
    row.front = name;
    row.limit = quantity.name + (quantity.higherIsBetter ? ">=" : "<=") + Shortest(p.limit);
    // Each point carries its windings, as a design does; a stop of them is the point's stop.
    if (c.voltages) {
      try {
        row.windings = WindingsOf(*row.design, c.problem, *c.voltages, c.winding);
      } catch (const RuntimeStop& stop) {
        row.design.reset();
        row.stop = stop;
      }
    }
    rows.outcomes.push_back(std::move(row));
    rows.values.push_back(p.value);
  }
  rows.note = Escaped(name) + ": " + std::to_string(rows.outcomes.size()) + " of " +
              std::to_string(front.points.size()) + " points on the front";
  if (front.dominated > 0) {
    rows.note += ", " + std::to_string(front.dominated) + " dominated left out";
  }
  if (unusable > 0) {
    rows.note += ", " + std::to_string(unusable) + (built ? " not buildable" : " above t_max") +
                 (c.requirements.empty() ? "" : " or breaking the requirements") + " left out";
  }
  return rows;
}

}  // namespace trafo::run
