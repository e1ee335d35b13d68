// trafo._core: the C++ side of the package trafo. The package checks the arguments and gives the
// objects their Python form; this module designs with trafo-batch's own plan, fields and reports.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "field_objects.h"
#include "io/catalogue_tables.h"
#include "io/data_file.h"
#include "io/stop_meaning.h"
#include "model/rectifier.h"
#include "optim/constraints.h"
#include "problem_run.h"
#include "problem_values.h"
#include "run/input_names.h"
#include "run/run_notes.h"
#include "run/run_texts.h"
#include "run/table_fields.h"
#include "run/usage_error.h"
#include "run/winding_list_text.h"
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

// One design, kept for its report.
struct DesignRecord {
  std::shared_ptr<const ProblemRun> source;  // what the outcome's case points into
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

// The notes of a run as the package warns them: each in the run's order, the summary last.
py::list NoteList(const RunNoteLines& told) {
  py::list list;
  for (const std::string& note : told.notes) list.append(py::str(note));
  if (!told.summary.empty()) list.append(py::str(told.summary));
  return list;
}

// The design of the keywords' one case and, on catalogue cores, its candidates after it; and the
// notes. A design that stops is raised by the package, so its own stop line is no note.
std::pair<std::vector<DesignRecord>, py::list> DesignOne(const RunKeywords& keywords) {
  const std::shared_ptr<ProblemRun> source = BuildRun(keywords);
  RunNoteLines told;
  std::vector<DesignRecord> records;
  for (run::Outcome& outcome : RunDesign(source->record, source->cancel, told)) {
    records.push_back({source, std::move(outcome)});
  }
  if (!records.empty() && records.front().outcome.stop) {
    const std::string stopLine = run::NoteOf(records.front().outcome).stopLine;
    std::erase(told.notes, stopLine);
  }
  return {std::move(records), NoteList(told)};
}

// The rows of the keywords' run as columns (a front's points, catalogue candidates among them),
// and the notes.
std::pair<py::dict, py::list> SweepAll(const RunKeywords& keywords) {
  const std::unique_ptr<ProblemRun> source = BuildRun(keywords);
  RunNoteLines told;
  py::dict columns = RunSweep(source->record, source->cancel, told).Arrays();
  return {columns, NoteList(told)};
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
    // Whole or not at all, as trafo-batch writes: a failure leaves the old file as it was.
    RunFileWork([&] { SaveDataFile(problem, path, OldText::kKeptUntilCommit); });
  } catch (const RuntimeStop& stop) {
    return InfoOf(stop);
  }
  return std::nullopt;
}

// The count of values of a sweep text, which is checked as --sweep checks it.
long long SweepCountOf(const std::string& name, const std::string& text) {
  try {
    return run::ReadSweep(name, text).Count();
  } catch (const run::UsageError& e) {
    throw py::value_error("sweep: " + e.message);
  }
}

// The count of secondaries of the windings' text U1:W[,W...]; a text the engine refuses is a
// ValueError in its words.
std::size_t SecondariesOfText(const std::string& text) {
  try {
    return run::ReadWindingList("voltages", text).secondaries.size();
  } catch (const run::UsageError& e) {
    throw py::value_error(e.message);
  }
}

// The steady state of a capacitor-input full-wave rectifier, by name; or the stop of a figure
// beyond the numbers.
std::pair<py::object, StopInfo> RectifierOf(double E, double Rs, double Vd, double C, double Idc,
                                            double f) {
  RectifierState state;
  try {
    state = SolveRectifier({E, Rs, Vd, C, Idc, f});
  } catch (const RuntimeStop& stop) {
    return {py::none(), InfoOf(stop)};
  }
  py::dict d;
  d["Udc"] = state.Udc.value;
  d["I_rms"] = state.I_rms.value;
  d["I_peak"] = state.I_peak.value;
  d["ripple"] = state.ripple.value;
  d["conduction_angle"] = state.conduction_angle.value;
  d["P_source"] = state.P_source.value;
  d["conducts"] = state.conducts;
  d["continuous"] = state.continuous;
  return {d, std::nullopt};
}

// The cores of a shipped catalogue or a CSV file, one dict a core, sizes in mm; and the note on a
// file of the working folder that the catalogue's name does not read, if any. Ctrl-C ends the
// read of a table as it ends a data file's.
std::pair<py::list, py::list> CoresOfCatalogue(const std::string& nameOrFile) {
  std::vector<CatalogueCore> cores;
  try {
    RunFileWork([&] { cores = LoadCores(nameOrFile); });
  } catch (const TableError& e) {
    throw py::value_error(e.message);
  }
  py::list notes;
  if (const std::string note = ShadowedFileNote(nameOrFile); !note.empty()) notes.append(note);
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
  return {list, notes};
}

// The materials of the users' tables, then the shipped ones, one dict each.
py::list MaterialsOfTables(const std::vector<std::string>& files) {
  std::vector<CoreMaterial> materials;
  try {
    RunFileWork([&] { materials = LoadMaterials(files); });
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
    d["loss_type"] = m.loss_type;
    d["building_factor"] = m.building_factor;
    py::list curve;
    for (const MagnetisingPoint& p : m.curve) curve.append(py::make_tuple(p.B, p.H));
    d["curve"] = curve;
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
  py::list textSettings;
  for (const run::TextSetting& setting : run::TextSettings()) {
    textSettings.append(py::make_tuple(std::string(setting.name), std::string(setting.values),
                                       std::string(setting.caption)));
  }
  m.attr("TEXT_SETTINGS") = textSettings;
  m.attr("WINDING_FIELDS") = run::WindingFieldNames();
  m.attr("FIELDS") = run::FieldNames();
  m.def(
      "field_names", [](std::size_t secondaries) { return run::FieldNames(secondaries); },
      "secondaries"_a);
  m.def("secondaries_of_text", &SecondariesOfText, "text"_a);
  m.def("rectifier", &RectifierOf, "E"_a, "Rs"_a, "Vd"_a, "C"_a, "Idc"_a, "f"_a);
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

  py::class_<RunKeywords>(m, "Keywords")
      .def(py::init<>())
      .def_readwrite("problems", &RunKeywords::problems)
      .def_readwrite("types", &RunKeywords::types)
      .def_readwrite("criteria", &RunKeywords::criteria)
      .def_readwrite("search", &RunKeywords::search)
      .def_readwrite("sweeps", &RunKeywords::sweeps)
      .def_readwrite("settings", &RunKeywords::settings)
      .def_readwrite("windings", &RunKeywords::windings)
      .def_readwrite("swept_voltages", &RunKeywords::sweptVoltages)
      .def_readwrite("require", &RunKeywords::require)
      .def_readwrite("front", &RunKeywords::front)
      .def_readwrite("build", &RunKeywords::build)
      .def_readwrite("texts", &RunKeywords::texts)
      .def_readwrite("material", &RunKeywords::material)
      .def_readwrite("material_figures", &RunKeywords::materialFigures)
      .def_readwrite("material_curve", &RunKeywords::materialCurve)
      .def_readwrite("cores", &RunKeywords::cores)
      .def_readwrite("jobs", &RunKeywords::jobs);

  py::class_<DesignRecord>(m, "DesignRecord")
      .def_property_readonly("stop", &StopOf)
      .def_property_readonly("values",
                             [](const DesignRecord& r) { return ValuesOf(r.outcome.c.problem); })
      .def_property_readonly("fields", [](const DesignRecord& r) { return FieldDict(r.outcome); })
      .def_property_readonly("secondaries",
                             [](const DesignRecord& r) { return SecondaryDicts(r.outcome); })
      .def("report_cp866", &ReportCp866)
      .def("report_text", &ReportText);

  m.def("design", &DesignOne, "keywords"_a);
  m.def("sweep", &SweepAll, "keywords"_a);
  m.def("read_data_file", &ReadValues, "path"_a);
  m.def("write_data_file", &WriteValues, "values"_a, "path"_a);
  m.def("sweep_count", &SweepCountOf, "name"_a, "text"_a);
  m.attr("MAX_DESIGNS") = run::kMaxDesigns;
  m.def("stop_meaning", &StopMeaning, "code"_a);
  m.def("processor_count", &run::ProcessorCount);
  m.def("cores", &trafo::python::CoresOfCatalogue, "name"_a);
  m.def("materials", &trafo::python::MaterialsOfTables, "files"_a);
}
