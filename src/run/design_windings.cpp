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
  return Voltages{*U1, *U2};
}

std::vector<Quantity> RequirableQuantities(const Run& o) {
  bool given = false;
  for (const Override& set : o.settings) given = given || IsVoltageInput(set.input);
  for (const Sweep& sweep : o.sweeps) given = given || IsVoltageInput(sweep.input);
  if (!given) {
    const std::span<const Quantity> plain = DesignQuantityTable();
    return {plain.begin(), plain.end()};
  }
  const Voltages v = CaseVoltages(o, {}).value_or(Voltages{1, 1});
  return WoundQuantityTable(v.U1, v.U2, o.winding);
}

std::vector<Constraint> RequirementsAt(const Run& o, const std::optional<Voltages>& voltages) {
  if (!voltages || o.requirements.empty()) return o.requirements;
  const std::vector<Quantity> quantities =
      WoundQuantityTable(voltages->U1, voltages->U2, o.winding);
  std::vector<Constraint> requirements;
  for (const Constraint& r : o.requirements) {
    requirements.push_back(ReadRequirement(r.text, quantities, {}));
  }
  return requirements;
}

Windings WindingsOf(const Design& design, const Problem& problem, const Voltages& voltages,
                    const WindingOptions& options) {
  return DesignWindings(problem, design.point, design.q, voltages.U1, voltages.U2, options);
}

}  // namespace trafo::run
