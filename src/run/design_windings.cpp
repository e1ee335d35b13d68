#include "run/design_windings.h"

#include "run/input_names.h"

namespace trafo::run {

std::optional<Voltages> CaseVoltages(const Run& o, const std::vector<SweptValue>& swept) {
  std::optional<double> U1, U2;
  const auto take = [&](int input, double value) {
    if (input == kU1Input) U1 = value;
    if (input == kU2Input) U2 = value;
  };
  for (const Override& set : o.settings) take(set.input, set.value);
  for (const SweptValue& s : swept) take(s.input, s.value);
  // The command line gives both or neither.
  if (!U1 || !U2) return std::nullopt;
  Voltages list{*U1, o.secondaries};
  if (list.secondaries.empty()) list.secondaries.push_back({});
  list.secondaries[0].U = *U2;
  return list;
}

std::vector<Quantity> RequirableQuantities(const Run& o) {
  bool given = false;
  for (const Override& set : o.settings) given = given || IsVoltageInput(set.input);
  for (const Sweep& sweep : o.sweeps) given = given || IsVoltageInput(sweep.input);
  if (!given) {
    const std::span<const Quantity> plain = DesignQuantityTable();
    return {plain.begin(), plain.end()};
  }
  Voltages v = CaseVoltages(o, {}).value_or(PlainWindings(1, 1));
  return WoundQuantityTable(v, o.winding);
}

std::vector<Constraint> RequirementsAt(const Run& o, const std::optional<Voltages>& voltages) {
  if (!voltages || o.requirements.empty()) return o.requirements;
  const std::vector<Quantity> quantities =
      WoundQuantityTable(*voltages, o.winding);
  std::vector<Constraint> requirements;
  for (const Constraint& r : o.requirements) {
    requirements.push_back(ReadRequirement(r.text, quantities, {}));
  }
  return requirements;
}

Windings WindingsOf(const Design& design, const Problem& problem, const Voltages& voltages,
                    const WindingOptions& options) {
  return DesignWindings(problem, design.point, design.q, voltages, options);
}

}  // namespace trafo::run
