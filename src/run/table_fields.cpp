#include "run/table_fields.h"

#include "run/requirements.h"
#include "text/number_text.h"

namespace trafo::run {
namespace {

// Where a field takes its value from.
enum class Source {
  kFile,
  kType,
  kCriterion,
  kSearch,
  kInput,  // input `index` of the problem
  kStop,
  kFigure,          // the figure `figure` of the design
  kConstraints,     // the requirements as given, and a front point's bound
  kConstraintsMet,  // whether the design meets them
  kFront,           // the trade-off front of the design
};

struct Field {
  std::string name;
  Source source;
  int index = 0;
  const Figure* figure = nullptr;
};

std::vector<Field> MakeFields(std::size_t secondaries) {
  std::vector<Field> fields = {{"file", Source::kFile},
                               {"type", Source::kType},
                               {"criterion", Source::kCriterion},
                               {"search", Source::kSearch}};
  for (int k = 0; k < kInputCount; ++k) {
    fields.push_back({std::string(kInputNames[k].name), Source::kInput, k});
  }
  fields.push_back({"stop", Source::kStop});
  const std::span<const Figure> figures = Figures(secondaries);
  const auto addFigures = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      fields.push_back({std::string(figures[k].name), Source::kFigure, 0, &figures[k]});
    }
  };
  addFigures(0, FirstTablesFigureCount());
  fields.push_back({"constraints", Source::kConstraints});
  fields.push_back({"constraints_met", Source::kConstraintsMet});
  fields.push_back({"front", Source::kFront});
  addFigures(FirstTablesFigureCount(), figures.size());
  return fields;
}

// The fields of a run of 1 ... kMostSecondaries secondaries, each list made once.
const std::vector<Field>& Fields(std::size_t secondaries = 1) {
  static const std::vector<std::vector<Field>> fields = [] {
    std::vector<std::vector<Field>> lists;
    for (int n = 1; n <= kMostSecondaries; ++n) {
      lists.push_back(MakeFields(static_cast<std::size_t>(n)));
    }
    return lists;
  }();
  const std::size_t n = secondaries < 1 ? 1 : secondaries;
  return fields[(n < fields.size() ? n : fields.size()) - 1];
}

FieldValue Text(std::string_view text) {
  return {FieldValue::Kind::kText, std::string(text)};
}
FieldValue Number(Real value) {
  return {FieldValue::Kind::kNumber, {}, value.value};
}
FieldValue Integer(long long value) {
  return {FieldValue::Kind::kInteger, {}, 0, value};
}
FieldValue Bool(bool value) {
  return {FieldValue::Kind::kBool, {}, 0, 0, value};
}

// The requirements as given, then a front point's bound on the front's quantity.
FieldValue ConstraintsField(const Outcome& o) {
  std::string text = RequirementsText(o.c.requirements);
  if (!o.limit.empty()) text += (text.empty() ? "" : " ") + o.limit;
  return text.empty() ? FieldValue{} : Text(text);
}

// The row's catalogue core as the figures read it.
std::optional<CoreRow> CoreRowOf(const Outcome& o) {
  if (!o.choice) return std::nullopt;
  const CoreDesign& d = o.choice->cores[static_cast<std::size_t>(o.core)];
  return CoreRow{d.core, d.designed, d.outer, d.massBuilt, d.holds, FailureText(d)};
}

FigureSource SourceOf(const Outcome& o, const std::optional<CoreRow>& core) {
  FigureSource s;
  if (core) s.core = &*core;
  s.problem = &o.c.problem;
  if (o.design) {
    s.point = &o.design->point;
    s.q = &o.design->q;
    s.design = &*o.design;
  }
  if (o.windings) s.windings = &*o.windings;
  if (o.c.voltages) s.voltages = &*o.c.voltages;
  return s;
}

FieldValue FigureField(const Figure& figure, const FigureSource& source) {
  if (figure.wire) {
    const bool given = source.windings != nullptr &&
                       static_cast<std::size_t>(figure.winding - 1) <= source.windings->secondaries.size();
    return given ? Text(WireText(FigureWire(figure, *source.windings))) : FieldValue{};
  }
  return ReadFigure(figure, source);
}

FieldValue ValueOf(const Field& field, const Outcome& o, const FigureSource& source) {
  const Problem& p = o.c.problem;
  switch (field.source) {
    case Source::kFile:
      return Text(o.c.data->name);
    case Source::kType:
      return Text(TypeName(p.type));
    case Source::kCriterion:
      return Text(CriterionName(p.criterion));
    case Source::kSearch:
      return Text(o.choice ? "cores" : o.c.search->name);
    case Source::kInput:
      return o.c.known[field.index] ? Number(InputAt(p, field.index)) : FieldValue{};
    case Source::kStop:
      return o.stop ? Integer(o.stop->code) : FieldValue{};
    case Source::kFigure:
      return FigureField(*field.figure, source);
    case Source::kConstraints:
      return ConstraintsField(o);
    case Source::kConstraintsMet:
      return o.constrained && o.design ? Bool(o.constrained->constraintsMet) : FieldValue{};
    case Source::kFront:
      return o.front.empty() ? FieldValue{} : Text(o.front);
  }
  return {};
}

}  // namespace

std::string_view TypeName(TransformerType type) {
  return type == TransformerType::kShell ? "shell" : "toroid";
}

std::string_view CriterionName(Criterion criterion) {
  return criterion == Criterion::kMass ? "mass" : "volume";
}

std::size_t SecondaryCount(const Run& run) {
  return run.secondaries.empty() ? 1 : run.secondaries.size();
}

std::size_t SecondaryCount(const Outcome& outcome) {
  return outcome.c.voltages ? outcome.c.voltages->secondaries.size() : 1;
}

const std::vector<std::string>& FieldNames(std::size_t secondaries) {
  static const std::vector<std::vector<std::string>> names = [] {
    std::vector<std::vector<std::string>> lists;
    for (int n = 1; n <= kMostSecondaries; ++n) {
      std::vector<std::string> list;
      for (const Field& field : Fields(static_cast<std::size_t>(n))) list.push_back(field.name);
      lists.push_back(std::move(list));
    }
    return lists;
  }();
  const std::size_t n = secondaries < 1 ? 1 : secondaries;
  return names[(n < names.size() ? n : names.size()) - 1];
}

std::vector<FieldValue> FieldValues(const Outcome& outcome) {
  const std::optional<CoreRow> core = CoreRowOf(outcome);
  const FigureSource source = SourceOf(outcome, core);
  const std::vector<Field>& fields = Fields(SecondaryCount(outcome));
  std::vector<FieldValue> values;
  values.reserve(fields.size());
  for (const Field& field : fields) values.push_back(ValueOf(field, outcome, source));
  return values;
}

std::vector<SecondaryFields> SecondaryFieldsOf(const Outcome& outcome) {
  std::vector<SecondaryFields> secondaries;
  if (!outcome.windings) return secondaries;
  const FigureSource source = SourceOf(outcome, std::nullopt);
  const std::size_t n = outcome.windings->secondaries.size();
  for (const Figure& figure : Figures(n)) {
    if (figure.winding < 2) continue;
    const std::size_t k = static_cast<std::size_t>(figure.winding - 2);
    if (secondaries.size() <= k) secondaries.resize(k + 1);
    // The figure's name without its winding's number: U3 is U, regulation3 regulation.
    std::string name(figure.name);
    const std::string number = std::to_string(figure.winding);
    if (const std::size_t at = name.find(number); at != std::string::npos) {
      name.erase(at, number.size());
    }
    secondaries[k].names.push_back(std::move(name));
    secondaries[k].values.push_back(FigureField(figure, source));
  }
  return secondaries;
}

std::vector<std::string> WindingFieldNames() {
  std::vector<std::string> names;
  for (const Field& field : Fields()) {
    if (field.figure != nullptr &&
        (field.figure->of == FigureOf::kVoltage || field.figure->of == FigureOf::kWindings)) {
      names.push_back(field.name);
    }
  }
  return names;
}

std::string WireText(const Wire& wire) {
  const std::string d = Shortest(wire.d.value);
  if (wire.strands.value == 1) return d;
  return std::to_string(static_cast<long long>(wire.strands.value)) + "x" + d;
}

}  // namespace trafo::run
