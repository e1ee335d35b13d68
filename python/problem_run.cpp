#include "problem_run.h"

#include <pybind11/pybind11.h>

#include "io/material_checks.h"
#include "run/check.h"
#include "run/input_names.h"
#include "sweep_run.h"
#include "text/number_text.h"

namespace trafo::python {
namespace {

namespace py = pybind11;

// How the module names the inputs that the engine's messages point to: its keywords.
constexpr run::RunTerms kPythonTerms{{"require", "pareto", "voltages=(U1, U2)", false}, "material"};

// A broken rule of the run, in the module's keywords.
std::string RuleMessage(const run::RunError& error) {
  using run::Rule;
  const std::string& subject = error.subject;
  switch (error.rule) {
    case Rule::kNoType:
      return "types: no transformer type";
    case Rule::kNoCriterion:
      return "criteria: no criterion";
    case Rule::kNoProblem:
    case Rule::kStandardInputTwice:
      return "problems: no problem";
    case Rule::kSetAndSwept:
      return "'" + subject + "' is both set and swept";
    case Rule::kVoltageAlone:
      return subject + " without " + (subject == "U1" ? "U2" : "U1") +
             ": the windings need both voltages, voltages=(U1, U2)";
    case Rule::kPowerFromWindings:
      return run::PowerFromWindingsText(subject, "Pg=", "a sweep of Pg", "voltages=");
    case Rule::kSearchNeedsVoltages:
      return "search: \"" + subject +
             "\" designs the transformer as wound and needs voltages=(U1, U2)";
    case Rule::kFrontWithSweep:
      return "pareto: a front cannot be drawn along a sweep";
    case Rule::kFrontByLegacy:
      return "pareto: a front is drawn by the thorough search, not the legacy one";
    case Rule::kRequirementsNeedSearch:
      return "require: the legacy search takes no requirements (search=\"thorough\" or "
             "\"built\")";
    case Rule::kCandidatesNeedCores:
      return "candidates: needs cores=";
    case Rule::kCoresNeedVoltages:
      return "cores: needs voltages=(U1, U2): a core is chosen by its windings as built";
    case Rule::kFrontWithCores:
      return "pareto: a front cannot be drawn on catalogue cores";
    case Rule::kCoresWithSearch:
      return "cores: each core is designed as built; it takes no search";
    case Rule::kNoCoreOfType:
      return "cores: no " + subject + " core in the catalogues given";
    case Rule::kNeedsCurve:
      return subject + " needs the magnetising curve of a material (material= with a curve)";
    case Rule::kNoDesigns:
      return "sweep: no designs";
    case Rule::kTooManyDesigns:
      return "sweep: more than " + subject + " designs";
    case Rule::kChartNeedsSweepOrFront:
    case Rule::kCoreChartNeedsOneDesign:
    case Rule::kPlotTooMany:
    case Rule::kPlotNotNumeric:
    case Rule::kPlotNeedsVoltages:
    case Rule::kPlotTwice:
      break;  // the module draws no chart
  }
  return "the run cannot be designed";
}

const run::SearchMethod& SearchNamed(const std::string& name) {
  const run::SearchMethod* method = run::FindSearchMethod(name);
  if (method == nullptr) {
    throw py::value_error("search: unknown search '" + name +
                          "' (known: " + run::SearchMethodNames() + ")");
  }
  return *method;
}

run::Sweep SweepOf(int input, const SweepGiven& given) {
  run::Sweep sweep;
  if (const auto* text = std::get_if<std::string>(&given)) {
    try {
      sweep = run::ReadSweep(std::string(run::InputNameOf(input).name), *text);
    } catch (const run::UsageError& e) {
      throw py::value_error("sweep: " + e.message);
    }
  } else {
    sweep.listed = std::get<std::vector<double>>(given);
  }
  sweep.input = input;
  return sweep;
}

// How the windings are built.
WindingOptions WindingOf(const RunKeywords& k) {
  WindingOptions winding;
  for (const auto& [name, value] : k.build) {
    try {
      if (!run::SetBuildSetting(winding, name, name, Shortest(value))) {
        throw py::value_error("unknown build setting '" + name + "'");
      }
    } catch (const run::UsageError& e) {
      throw py::value_error(e.message);
    }
  }
  return winding;
}

// A material given by its figures, as a row of a material table holds them.
CoreMaterial MaterialOf(const std::string& name, const std::map<std::string, double>& figures) {
  const auto figure = [&](const char* key) {
    const auto found = figures.find(key);
    if (found == figures.end()) throw py::value_error(std::string("material: no figure ") + key);
    return found->second;
  };
  CoreMaterial m;
  m.name = name;
  m.P1 = figure("P1");
  m.B1 = figure("B1");
  m.F1 = figure("F1");
  m.AF = figure("AF");
  m.Fn = figure("Fn");
  m.Fv = figure("Fv");
  m.GMH = figure("GMH");
  m.GMK = figure("GMK");
  m.gc_density = figure("gc_density");
  m.Kc = figure("Kc");
  m.b_max = figure("b_max");
  if (const std::optional<MaterialFault> fault = MaterialFaultOf(m)) {
    throw py::value_error("material: " + fault->what);
  }
  if (const auto factor = figures.find("building_factor"); factor != figures.end()) {
    if (!(factor->second >= 1 && factor->second <= 3)) {
      throw py::value_error("material: building_factor is not from 1 to 3");
    }
    m.building_factor = factor->second;
  }
  return m;
}

}  // namespace

std::unique_ptr<ProblemRun> BuildRun(const RunKeywords& k) {
  auto made = std::make_unique<ProblemRun>();
  run::Run& r = made->record;
  for (const auto& [values, file] : k.problems) {
    r.problems.push_back({file, ProblemOf(values, TransformerType::kToroidal, Criterion::kVolume)});
  }
  for (const int type : k.types) r.types.push_back(static_cast<TransformerType>(type));
  for (const int criterion : k.criteria) r.criteria.push_back(static_cast<Criterion>(criterion));
  r.searches = {&SearchNamed(k.search)};
  for (const auto& [input, value] : k.settings) {
    if (!run::IsVoltageInput(input)) throw py::value_error("not a voltage input");
    r.settings.push_back({input, value});
  }
  if (k.windings) {
    try {
      run::SetVoltages(r, "voltages", *k.windings);
    } catch (const run::UsageError& e) {
      throw py::value_error(e.message);
    }
    for (const int input : k.sweptVoltages) {
      std::erase_if(r.settings, [input](const auto& s) { return s.input == input; });
    }
  }
  for (const auto& [input, given] : k.sweeps) r.sweeps.push_back(SweepOf(input, given));
  r.winding = WindingOf(k);
  if (k.materialFigures) {
    r.material = MaterialOf(k.material, *k.materialFigures);
    for (const auto& [B, H] : k.materialCurve) r.material->curve.push_back({B, H});
    if (const std::string fault = CurveFault(r.material->curve);
        !r.material->curve.empty() && !fault.empty()) {
      throw py::value_error("material['curve']: " + fault);
    }
    r.winding.curve = r.material->curve;
  }
  for (const auto& [name, text] : k.texts) {
    const run::TextSetting* setting = run::FindTextSetting(name);
    if (setting == nullptr) throw py::type_error("unexpected keyword argument '" + name + "'");
    try {
      setting->read(r, name, text);
    } catch (const run::UsageError& e) {
      throw py::value_error(e.message);
    }
  }
  r.jobs = k.jobs;

  run::RunTexts texts;
  texts.require = k.require;
  texts.front = k.front;
  if (!k.materialFigures) texts.material = k.material;
  texts.cores = k.cores;
  try {
    // The tables of materials and cores are read here: Ctrl-C ends the read.
    RunFileWork([&] { run::ReadRunTexts(texts, r, kPythonTerms); });
  } catch (const run::UsageError& e) {
    throw py::value_error(e.message);
  }
  if (const std::vector<run::RunError> errors = run::Check(r); !errors.empty()) {
    throw py::value_error(RuleMessage(errors[0]));
  }
  return made;
}

}  // namespace trafo::python
