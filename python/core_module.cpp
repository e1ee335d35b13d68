// trafo._core: the C++ side of the package trafo. The package checks the arguments and gives the
// objects their Python form; this module designs with trafo-batch's own plan, fields and reports.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "field_objects.h"
#include "io/catalogue_tables.h"
#include "io/data_file.h"
#include "io/stop_meaning.h"
#include "optim/constraints.h"
#include "problem_values.h"
#include "run/check.h"
#include "run/input_names.h"
#include "text/number_text.h"
#include "run/run_texts.h"
#include "sinks/report_text.h"
#include "support/real.h"
#include "support/stop.h"
#include "sweep_run.h"
#include "text/charset.h"

namespace trafo::python {
namespace {

using namespace pybind11::literals;

// A stop as the package raises it: the code and trafo's stop line without its line end.
using StopInfo = std::optional<std::pair<int, std::string>>;

StopInfo InfoOf(const RuntimeStop& stop) {
  std::string line = StopMessage(stop);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return std::make_pair(stop.code, line);
}

const run::SearchMethod& SearchNamed(const std::string& name) {
  const run::SearchMethod* method = run::FindSearchMethod(name);
  if (method == nullptr) {
    throw py::value_error("search: unknown search '" + name +
                          "' (known: " + run::SearchMethodNames() + ")");
  }
  return *method;
}

// Values of the command line's inputs beyond a problem's, as --set gives them: (input, value).
using Settings = std::vector<std::pair<int, double>>;
// The thermal law and the build's allowances by name, as --thermal and --set give them.
using WindingSettings = std::pair<std::string, std::vector<std::pair<std::string, double>>>;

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
    case Rule::kNoDesigns:
      return "sweep: no designs";
    case Rule::kTooManyDesigns:
      return "sweep: more than " + subject + " designs";
    default:
      return "the run cannot be designed";
  }
}

// One run of the engine for problems given by value, with the token that a KeyboardInterrupt of
// the call sets.
struct ProblemRun {
  run::Run record;
  run::RunTexts texts;
  CancelToken cancel;

  ProblemRun() = default;
  ProblemRun(const ProblemRun&) = delete;
  ProblemRun& operator=(const ProblemRun&) = delete;

  void Add(const ProblemValues& values, std::string file) {
    record.problems.push_back(
        {std::move(file), ProblemOf(values, TransformerType::kToroidal, Criterion::kVolume)});
  }
  // The voltages of the windings, which no problem holds.
  void Set(const Settings& settings) {
    for (const auto& [input, value] : settings) {
      if (!run::IsVoltageInput(input)) throw py::value_error("not a voltage input");
      record.settings.push_back({input, value});
    }
  }
  // How the windings are built and heated.
  void Set(const WindingSettings& winding) {
    const std::optional<ThermalLaw> law = run::FindThermalLaw(winding.first);
    if (!law) {
      throw py::value_error("thermal: unknown law '" + winding.first + "' (known: model, surface)");
    }
    record.winding.thermal = *law;
    for (const auto& [name, value] : winding.second) {
      try {
        if (!run::SetBuildSetting(record.winding, name, name, Shortest(value))) {
          throw py::value_error("unknown build setting '" + name + "'");
        }
      } catch (const run::UsageError& e) {
        throw py::value_error(e.message);
      }
    }
  }
  // Reads the texts and checks the run once everything is given.
  void Finish() {
    try {
      run::ReadRunTexts(texts, record, kPythonTerms);
    } catch (const run::UsageError& e) {
      throw py::value_error(e.message);
    }
    if (const std::vector<run::RunError> errors = run::Check(record); !errors.empty()) {
      throw py::value_error(RuleMessage(errors[0]));
    }
  }
};

// One design, kept for its report.
struct DesignRecord {
  std::unique_ptr<ProblemRun> source;
  run::Outcome outcome;
};

StopInfo StopOf(const DesignRecord& r) {
  return r.outcome.stop ? InfoOf(*r.outcome.stop) : StopInfo();
}

py::bytes ReportCp866(const DesignRecord& r) {
  return py::bytes(sinks::Cp866Report(r.outcome));
}

// The report as trafo-batch writes it in a UTF-8 locale, the windings after the design.
py::str ReportText(const DesignRecord& r) {
  std::string text;
  {
    const std::string cp866 = sinks::LocaleReportCp866(r.outcome);
    const Cp866Conversion conversion = OpenCp866Conversion("UTF-8");
    text = sinks::Converted(sinks::LocaleText{&conversion}, cp866);
  }
  return py::str(text);
}

DesignRecord DesignOne(const ProblemValues& values, const std::string& file, int type,
                       int criterion, const std::string& search, const Settings& settings,
                       const std::vector<std::string>& require, const WindingSettings& winding,
                       const std::vector<std::string>& cores) {
  auto source = std::make_unique<ProblemRun>();
  source->Add(values, file);
  source->Set(settings);
  source->Set(winding);
  source->record.types = {static_cast<TransformerType>(type)};
  source->record.criteria = {static_cast<Criterion>(criterion)};
  source->record.searches = {&SearchNamed(search)};
  source->texts.require = require;
  source->record.jobs = 1;
  source->texts.cores = cores;
  source->Finish();
  DesignRecord record;
  record.outcome = RunDesign(source->record, source->cancel);
  record.source = std::move(source);
  return record;
}

// The values of a sweep: a list of numbers, or a text as --sweep takes it, whose values are made
// one at a time as the designs need them, as trafo-batch makes them.
using SweepGiven = std::variant<std::vector<double>, std::string>;

run::Sweep ReadSweepText(const std::string& name, const std::string& text) {
  try {
    return run::ReadSweep(name, text);
  } catch (const run::UsageError& e) {
    throw py::value_error("sweep: " + e.message);
  }
}

run::Sweep SweepOf(int input, const SweepGiven& given) {
  if (const auto* text = std::get_if<std::string>(&given)) {
    return ReadSweepText(std::string(run::InputNameOf(input).name), *text);
  }
  run::Sweep sweep;
  sweep.listed = std::get<std::vector<double>>(given);
  return sweep;
}

py::dict SweepAll(const std::vector<std::pair<ProblemValues, std::string>>& problems,
                  const std::vector<int>& types, const std::vector<int>& criteria,
                  const std::vector<std::pair<int, SweepGiven>>& sweeps, const std::string& search,
                  const std::vector<std::string>& require, int jobs, const Settings& settings,
                  const WindingSettings& winding) {
  ProblemRun source;
  for (const auto& [values, file] : problems) source.Add(values, file);
  source.Set(settings);
  source.Set(winding);
  for (const int type : types) source.record.types.push_back(static_cast<TransformerType>(type));
  for (const int criterion : criteria) {
    source.record.criteria.push_back(static_cast<Criterion>(criterion));
  }
  for (const auto& [input, given] : sweeps) {
    run::Sweep sweep = SweepOf(input, given);
    sweep.input = input;
    source.record.sweeps.push_back(std::move(sweep));
  }
  source.record.searches = {&SearchNamed(search)};
  source.texts.require = require;
  source.record.jobs = jobs;
  source.Finish();
  return RunSweep(source.record, source.cancel).Arrays();
}

// The trade-off fronts of trafo-batch's --pareto NAME:COUNT, each point a row.
py::dict FrontAll(const std::vector<std::pair<ProblemValues, std::string>>& problems,
                  const std::vector<int>& types, const std::vector<int>& criteria,
                  const std::string& name, int count, const std::vector<std::string>& require,
                  int jobs, const Settings& settings, const WindingSettings& winding) {
  ProblemRun source;
  for (const auto& [values, file] : problems) source.Add(values, file);
  source.Set(settings);
  source.Set(winding);
  for (const int type : types) source.record.types.push_back(static_cast<TransformerType>(type));
  for (const int criterion : criteria) {
    source.record.criteria.push_back(static_cast<Criterion>(criterion));
  }
  source.record.searches = {&SearchNamed("thorough")};
  source.texts.require = require;
  source.texts.front = name + ":" + std::to_string(count);
  source.record.jobs = jobs;
  source.Finish();
  return RunSweep(source.record, source.cancel).Arrays();
}

std::pair<std::optional<ProblemValues>, StopInfo> ReadValues(const std::string& path) {
  Problem problem;
  try {
    RunFileWork([&] { ReadDataFile(problem, path, kDataFileBlankLimit); });
  } catch (const RuntimeStop& stop) {
    return {std::nullopt, InfoOf(stop)};
  }
  return {ValuesOf(problem), std::nullopt};
}

StopInfo WriteValues(const ProblemValues& values, const std::string& path) {
  const Problem problem = ProblemOf(values, TransformerType::kToroidal, Criterion::kVolume);
  try {
    RunFileWork([&] { SaveDataFile(problem, path); });
  } catch (const RuntimeStop& stop) {
    return InfoOf(stop);
  }
  return std::nullopt;
}

// The count of values of a sweep text, which is checked as --sweep checks it.
long long SweepCountOf(const std::string& name, const std::string& text) {
  return ReadSweepText(name, text).Count();
}

// The cores of a shipped catalogue or a CSV file, one dict a core, sizes in mm.
py::list CoresOfCatalogue(const std::string& nameOrFile) {
  std::vector<CatalogueCore> cores;
  try {
    cores = LoadCores(nameOrFile);
  } catch (const TableError& e) {
    throw py::value_error(e.message);
  }
  py::list list;
  for (const CatalogueCore& core : cores) {
    const CoreSizes& s = core.sizes;
    py::dict d;
    d["name"] = core.name;
    if (s.type == TransformerType::kShell) {
      d["kind"] = "shell";
      d["tongue"] = s.tongue;
      d["stack"] = s.stack;
      d["window_width"] = s.windowWidth;
      d["window_height"] = s.windowHeight;
    } else {
      d["kind"] = "toroid";
      d["outer"] = s.outer;
      d["inner"] = s.inner;
      d["height"] = s.height;
    }
    d["mass"] = core.mass ? py::object(py::float_(*core.mass)) : py::object(py::none());
    d["price"] = core.price ? py::object(py::float_(*core.price)) : py::object(py::none());
    list.append(d);
  }
  return list;
}

// The materials of the users' tables, then the shipped ones, one dict each.
py::list MaterialsOfTables(const std::vector<std::string>& files) {
  std::vector<CoreMaterial> materials;
  try {
    materials = LoadMaterials(files);
  } catch (const TableError& e) {
    throw py::value_error(e.message);
  }
  py::list list;
  for (const CoreMaterial& m : materials) {
    py::dict d;
    d["name"] = m.name;
    d["P1"] = m.P1;
    d["B1"] = m.B1;
    d["F1"] = m.F1;
    d["AF"] = m.AF;
    d["Fn"] = m.Fn;
    d["Fv"] = m.Fv;
    d["GMH"] = m.GMH;
    d["GMK"] = m.GMK;
    d["gc_density"] = m.gc_density;
    d["Kc"] = m.Kc;
    d["b_max"] = m.b_max;
    list.append(d);
  }
  return list;
}

}  // namespace
}  // namespace trafo::python

PYBIND11_MODULE(_core, m) {
  namespace py = pybind11;
  using namespace trafo;
  using namespace trafo::python;
  m.doc() = "The C++ side of the package trafo; use the package.";
  RememberMainThread();

  py::list inputs;
  for (const run::InputName& input : run::kInputNames) {
    inputs.append(py::make_tuple(std::string(input.name), std::string(input.unit)));
  }
  m.attr("INPUTS") = inputs;
  py::dict voltages;
  for (const int input : {run::kU1Input, run::kU2Input}) {
    voltages[py::str(std::string(run::InputNameOf(input).name))] = input;
  }
  m.attr("VOLTAGE_INPUTS") = voltages;
  py::list buildSettings;
  for (const BuildSettingInfo& setting : kBuildSettings) {
    buildSettings.append(std::string(setting.name));
  }
  m.attr("BUILD_SETTINGS") = buildSettings;
  m.attr("WINDING_FIELDS") = run::WindingFieldNames();
  m.attr("FIELDS") = run::FieldNames();
  m.attr("REQUIRABLE") = py::make_tuple(run::RequirableNames(false), run::RequirableNames(true));
  py::dict types, criteria;
  for (const TransformerType t : {TransformerType::kShell, TransformerType::kToroidal}) {
    types[py::str(std::string(run::TypeName(t)))] = static_cast<int>(t);
  }
  for (const Criterion c : {Criterion::kMass, Criterion::kVolume}) {
    criteria[py::str(std::string(run::CriterionName(c)))] = static_cast<int>(c);
  }
  m.attr("TYPES") = types;
  m.attr("CRITERIA") = criteria;
  m.attr("SEARCHES") = run::SearchMethodNames();
  m.attr("MAX_REAL") = kMaxReal;
  m.attr("MIN_REAL") = kMinReal;

  py::class_<DesignRecord>(m, "DesignRecord")
      .def_property_readonly("stop", &StopOf)
      .def_property_readonly(
          "fields", [](const DesignRecord& r) { return FieldDict(run::FieldValues(r.outcome)); })
      .def("report_cp866", &ReportCp866)
      .def("report_text", &ReportText);

  m.def("design", &DesignOne, "values"_a, "file"_a, "type"_a, "criterion"_a, "search"_a,
        "settings"_a, "require"_a, "winding"_a, "cores"_a);
  m.def("sweep", &SweepAll, "problems"_a, "types"_a, "criteria"_a, "sweeps"_a, "search"_a,
        "require"_a, "jobs"_a, "settings"_a, "winding"_a);
  m.def("pareto", &FrontAll, "problems"_a, "types"_a, "criteria"_a, "name"_a, "count"_a,
        "require"_a, "jobs"_a, "settings"_a, "winding"_a);
  m.def("read_data_file", &ReadValues, "path"_a);
  m.def("write_data_file", &WriteValues, "values"_a, "path"_a);
  m.def("sweep_count", &SweepCountOf, "name"_a, "text"_a);
  m.attr("MAX_DESIGNS") = run::kMaxDesigns;
  m.def("stop_meaning", &StopMeaning, "code"_a);
  m.def("processor_count", &run::ProcessorCount);
  m.def("cores", &trafo::python::CoresOfCatalogue, "name"_a);
  m.def("materials", &trafo::python::MaterialsOfTables, "files"_a);
}
