#include "run/run_texts.h"

#include "run/winding_list_text.h"

#include <charconv>

#include "io/catalogue_tables.h"
#include "run/design_windings.h"
#include "run/input_names.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {
namespace {

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

void ReadMaterial(const RunTexts& texts, Run& run, const RunTerms& terms) {
  if (texts.material.empty() && texts.materialFiles.empty()) return;
  const std::vector<CoreMaterial> materials = LoadMaterials(texts.materialFiles);
  if (texts.material.empty()) return;  // the user's tables are still checked
  const CoreMaterial* material = FindMaterial(materials, texts.material);
  if (material == nullptr) {
    std::string known;
    for (const CoreMaterial& m : materials) known += (known.empty() ? "" : ", ") + m.name;
    throw UsageError{std::string(terms.material) + ": unknown material '" +
                     Escaped(texts.material) + "' (known: " + known + ")"};
  }
  run.material = *material;
  run.winding.curve = material->curve;
}

// The law of the overheat as built: the model's own, or over the outer surface.
void ReadThermal(Run& run, const std::string& what, const std::string& text) {
  if (text == "model") {
    run.winding.thermal = ThermalLaw::kModel;
  } else if (text == "surface") {
    run.winding.thermal = ThermalLaw::kSurface;
  } else {
    Fail(what + ": unknown law '" + Escaped(text) + "' (known: model, surface)");
  }
}

void ReadConductor(Run& run, const std::string& what, const std::string& text) {
  if (text == "copper") {
    run.winding.conductor = Conductor::kCopper;
  } else if (text == "aluminium") {
    run.winding.conductor = Conductor::kAluminium;
  } else {
    Fail(what + ": unknown conductor '" + Escaped(text) + "' (known: copper, aluminium)");
  }
}

// A number of the windings' settings, within [lo, hi].
double ReadWithin(const std::string& what, const std::string& text, double lo, double hi,
                  const char* words) {
  const double value = ReadNumber(what, text);
  if (!(value >= lo && value <= hi)) Fail(what + ": " + Escaped(text) + " is not " + words);
  return value;
}

void ReadAmbient(Run& run, const std::string& what, const std::string& text) {
  run.winding.ambient = ReadWithin(what, text, -60, 200, "an ambient from -60 to 200 degC");
}

void ReadSupplyTolerance(Run& run, const std::string& what, const std::string& text) {
  run.winding.supply_tolerance =
      ReadWithin(what, text, 0, 1, "a share of U1 from 0 to 1 (0.1 for +10 %)");
}

// The joints' gap of a stacked core: by its stacking, or in mm.
void ReadJointGap(Run& run, const std::string& what, const std::string& text) {
  if (text == "interleaved") {
    run.winding.joint_gap = kInterleavedJointGap;
  } else if (text == "butt") {
    run.winding.joint_gap = kButtJointGap;
  } else {
    run.winding.joint_gap =
        ReadWithin(what, text, 0, 10, "interleaved, butt or a gap from 0 to 10 mm");
  }
}

// The rectifiers of rectified secondaries.
void ReadDiodeDrop(Run& run, const std::string& what, const std::string& text) {
  run.winding.diode_drop = ReadWithin(what, text, 0, 10, "a diode's forward voltage from 0 to 10 V");
}
void ReadCapacitor(Run& run, const std::string& what, const std::string& text) {
  run.winding.capacitor =
      ReadWithin(what, text, 0, 1e9, "a capacitor from 0 (by the ripple) to 1e9 uF");
}
void ReadRippleShare(Run& run, const std::string& what, const std::string& text) {
  const double share = ReadNumber(what, text);
  if (!(share > 0 && share <= 1)) {
    Fail(what + ": " + Escaped(text) + " is not a share of the DC voltage above 0, at most 1");
  }
  run.winding.ripple_share = share;
}

// The cores that hold after the chosen one, as rows of their own.
void ReadCandidates(Run& run, const std::string& what, const std::string& text) {
  const std::optional<long> count = ReadCount(text);
  if (!count || *count > kMaxCandidates) {
    Fail(what + ": '" + Escaped(text) + "' is not a count from 1 to " +
         std::to_string(kMaxCandidates));
  }
  run.candidates = static_cast<int>(*count);
}

constexpr TextSetting kTextSettings[] = {
    {"thermal", "model|surface", "The law of the overheat as built", ReadThermal},
    {"candidates", "1..1000", "Cores that hold after the chosen one", ReadCandidates},
    {"conductor", "copper|aluminium", "The conductor of the windings", ReadConductor},
    {"ambient", "-60..200", "Ambient of the windings as built, °C (25)", ReadAmbient},
    {"supply_tolerance", "0..1", "Mains' upper tolerance, a share of U1 (0.1)",
     ReadSupplyTolerance},
    {"joint_gap", "interleaved, butt or 0..10", "Gap of a stacked core's joints, mm (interleaved)",
     ReadJointGap},
    {"diode_drop", "0..10", "Forward voltage of one rectifier diode, V (0.9)", ReadDiodeDrop},
    {"capacitor", "0..1e9", "Smoothing capacitor of a rectifier, µF (0: by the ripple)",
     ReadCapacitor},
    {"ripple_share", "0..1", "Ripple the capacitor holds, a share of the DC voltage (0.1)",
     ReadRippleShare},
};

}  // namespace

std::span<const TextSetting> TextSettings() {
  return kTextSettings;
}

const TextSetting* FindTextSetting(std::string_view name) {
  for (const TextSetting& setting : kTextSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

double ReadNumber(const std::string& what, const std::string& text) {
  const std::optional<double> value = ParseNumberText(text);
  if (!value) Fail(what + ": '" + Escaped(text) + "' is not a number");
  return *value;
}

std::optional<long> ReadCount(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

Sweep ReadSweep(const std::string& what, const std::string& text) {
  Sweep sweep;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    for (const std::string& part : SplitCommas(text))
      sweep.listed.push_back(ReadNumber(what, part));
    return sweep;
  }
  const std::size_t second = text.find(':', colon + 1);
  if (second == std::string::npos) Fail(what + ": '" + Escaped(text) + "' is not FROM:TO:COUNT");
  sweep.from = ReadNumber(what, text.substr(0, colon));
  sweep.to = ReadNumber(what, text.substr(colon + 1, second - colon - 1));
  const std::string countText = text.substr(second + 1);
  const std::optional<long> count = ReadCount(countText);
  if (!count) Fail(what + ": '" + Escaped(countText) + "' is not a count of 1 or more");
  if (*count > kMaxDesigns) Fail(what + ": more than " + std::to_string(kMaxDesigns) + " values");
  if (*count == 1 && sweep.from != sweep.to) {
    Fail(what + ": one value cannot take both ends " + Escaped(text.substr(0, second)));
  }
  sweep.count = *count;
  return sweep;
}

void SetVoltages(Run& run, const std::string& option, const std::string& text) {
  WindingList list = ReadWindingList(option, text);
  const double values[2] = {list.U1, list.secondaries[0].U};
  for (int k = 0; k < 2; ++k) {
    const int input = k == 0 ? kU1Input : kU2Input;
    std::erase_if(run.settings, [input](const Override& s) { return s.input == input; });
    run.settings.push_back({input, values[k]});
  }
  // A plain U1:U2 keeps the one secondary that carries the overall power.
  run.secondaries.clear();
  if (StatesCurrents(list)) run.secondaries = std::move(list.secondaries);
}

bool SetBuildSetting(WindingOptions& options, const std::string& option, std::string_view name,
                     const std::string& text) {
  for (const BuildSettingInfo& setting : kBuildSettings) {
    if (setting.name != name) continue;
    const double value = ReadNumber(option + " " + std::string(name), text);
    const std::string fault = BuildSettingFault(name, value);
    if (!fault.empty()) throw UsageError{option + ": " + fault};
    options.build.*setting.member = value;
    return true;
  }
  return false;
}

void ReadRunTexts(const RunTexts& texts, Run& run, const RunTerms& terms) {
  const std::vector<Quantity> quantities = RequirableQuantities(run);
  for (const std::string& text : texts.require) {
    run.requirements.push_back(ReadRequirement(text, quantities, terms.requirement));
  }
  if (texts.front) run.front = ReadFrontRequest(*texts.front, quantities, terms.requirement);
  try {
    ReadMaterial(texts, run, terms);
    for (const std::string& name : texts.cores) {
      if (std::string note = ShadowedFileNote(name); !note.empty())
        run.notes.push_back(std::move(note));
      for (CatalogueCore& core : LoadCores(name)) run.cores.push_back(std::move(core));
    }
  } catch (const TableError& e) {
    throw UsageError{e.message};
  }
}

}  // namespace trafo::run
