#include "web/form_run.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "io/catalogue_tables.h"
#include "io/data_file.h"
#include "io/stop_meaning.h"
#include "model/parameters.h"
#include "model/winding_build.h"
#include "run/check.h"
#include "run/execute.h"
#include "run/input_names.h"
#include "run/run_texts.h"
#include "sinks/chart_sink.h"
#include "sinks/notes_sink.h"
#include "support/stop.h"
#include "support/stop_context.h"
#include "text/charset.h"
#include "text/cp866.h"
#include "text/escaped.h"
#include "text/number_text.h"
#include "text/text_in.h"
#include "text/text_out.h"
#include "web/page_words.h"

namespace trafo::web {
namespace {

using run::Rule;
using run::Run;
using run::UsageError;

[[noreturn]] void Fail(std::string message) {
  throw FormError{std::move(message)};
}

// A message in the form's language.
[[noreturn]] void Fail(bool en, const std::string& ru, const std::string& english) {
  Fail(en ? english : ru);
}

// A message of the engine's readers, which name the field as `what` gave it, in the form's
// language.
[[noreturn]] void FailReader(bool en, const UsageError& e) {
  Fail(en ? e.message : RussianMessage(e.message));
}

// The label of a field: the page's words, a bound's variable with its side.
std::string FieldLabel(bool en, std::string_view name) {
  if (const FieldWords* words = FindFieldWords(name)) return Say(en, words->label);
  for (const BoundInfo& bound : kBounds) {
    if (bound.name != name) continue;
    const FieldWords* words = FindFieldWords(name.substr(0, 1));
    return Say(en, words->label) + Say(en, bound.upper ? Words{", правая граница", ", upper bound"}
                                                       : Words{", левая граница", ", lower bound"});
  }
  return std::string(name);
}

// The README's session data, saved by trafo: the page's first values.
constexpr std::string_view kSampleDataFile =
    " 3.0000000000E-01\r\n 9.5000000000E-01\r\n 1.1100000000E+00\r\n 1.2000000000E+00\r\n"
    " 1.0000000000E+02\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 5.0000000000E+01\r\n"
    " 1.0000000000E+03\r\n 1.3000000000E+00\r\n 1.7000000000E+00\r\n 7.6500000000E+00\r\n"
    " 5.0000000000E+01\r\n 1.5000000000E+00\r\n 1.2000000000E-03\r\n 8.9000000000E+00\r\n"
    " 5.0000000000E+01\r\n 4.0000000000E+02\r\n 2.0000000000E-01 1.5000000000E+00\r\n"
    " 1.0000000000E+00 6.0000000000E+00\r\n 5.0000000000E-01 3.0000000000E+00\r\n"
    " 5.0000000000E-01 3.0000000000E+00\r\n 5.0000000000E-01 4.0000000000E+00\r\n";

constexpr std::size_t kFileNameLimit = 255;  // bytes of the data file's name in the outputs

double NumberField(const Form& form, std::string_view name) {
  const bool en = IsEnglish(form);
  const std::string label = FieldLabel(en, name);
  const std::string text = form.Value(std::string(name));
  if (text.empty()) Fail(en, label + ": значение не задано", label + ": no value");
  const std::optional<double> value = ParseNumberText(text);
  if (!value) {
    Fail(en, label + ": «" + Escaped(text) + "» — не число",
         label + ": '" + Escaped(text) + "' is not a number");
  }
  return *value;
}

// A group of boxes: each value ticked once, known, in the order of `known`.
template <typename T, std::size_t N>
std::vector<T> Choices(const Form& form, const std::string& name,
                       const std::pair<std::string_view, T> (&known)[N], Words none) {
  const bool en = IsEnglish(form);
  const std::vector<std::string> given = form.Values(name);
  for (const std::string& g : given) {
    if (std::none_of(std::begin(known), std::end(known),
                     [&g](const auto& k) { return k.first == g; })) {
      const std::string label = FieldLabel(en, name);
      Fail(en, label + ": неизвестное значение «" + Escaped(g) + "»",
           label + ": unknown value '" + Escaped(g) + "'");
    }
  }
  std::vector<T> chosen;
  for (const auto& [text, value] : known) {
    if (std::find(given.begin(), given.end(), text) != given.end()) chosen.push_back(value);
  }
  if (chosen.empty()) Fail(Say(en, none));
  return chosen;
}

constexpr std::pair<std::string_view, TransformerType> kTypes[] = {
    {"shell", TransformerType::kShell}, {"toroid", TransformerType::kToroidal}};
constexpr std::pair<std::string_view, Criterion> kCriteria[] = {{"mass", Criterion::kMass},
                                                                {"volume", Criterion::kVolume}};

// The last part of a path as a browser may send it ("C:\data\trafo.dat"), without control bytes.
std::string FileNameOf(const std::string& given) {
  const std::size_t slash = given.find_last_of("/\\");
  std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (name.size() > kFileNameLimit) name.resize(kFileNameLimit);
  return name.empty() ? "data.txt" : name;
}

// How the page names the inputs that the engine's messages point to, in each language.
constexpr run::RunTerms kTermsEn{
    {"Requirements", "Trade-off front", "the voltages U1 and U2", false}, "Core material"};
constexpr run::RunTerms kTermsRu{{"Требования", "Фронт компромиссов", "напряжения U1 и U2", false},
                                 "Материал сердечника"};

// A broken rule of the run, in the page's words.
std::string RuleMessage(const run::RunError& error, bool en) {
  const std::string& subject = error.subject;
  const auto say = [en](std::string_view ru, std::string_view english) {
    return std::string(en ? english : ru);
  };
  switch (error.rule) {
    case Rule::kNoType:
      return say("не выбран тип трансформатора: броневой, тороидальный или оба",
                 "no transformer type: choose shell, toroid or both");
    case Rule::kNoCriterion:
      return say("не выбран минимум: массы, объёма или оба",
                 "no criterion: choose mass, volume or both");
    case Rule::kNoProblem:
    case Rule::kStandardInputTwice:
      return say("нет файла данных", "no data file");
    case Rule::kSetAndSwept:
      return "«" + subject + "»" + say(" и задано, и перебирается", " is both set and swept");
    case Rule::kVoltageAlone:
      return subject + say(" без ", " without ") + (subject == "U1" ? "U2" : "U1") +
             say(": обмоткам нужны оба напряжения U1 и U2",
                 ": the windings need both voltages U1 and U2");
    case Rule::kPowerFromWindings:
      return subject == "swept" || subject == "rectified"
                 ? say("мощность Pg следует из токов обмоток: оставьте поле Pg пустым",
                       "the overall power Pg follows from the windings' currents: leave Pg empty")
                 : say("Pg не совпадает с габаритной мощностью обмоток, " + subject + " В·А",
                       "Pg disagrees with the overall power of the windings, " + subject + " V·A");
    case Rule::kSearchNeedsVoltages:
      return say("поиск «", "the ") + Say(en, SearchWords(subject)) +
             say("» рассчитывает обмотки из провода, и ему нужны напряжения U1 и U2",
                 " search designs the transformer as wound and needs the voltages U1 and U2");
    case Rule::kFrontWithSweep:
      return say("фронт компромиссов нельзя сочетать с перебором",
                 "a front cannot be combined with a sweep");
    case Rule::kFrontByLegacy:
      return say("фронт компромиссов строится тщательным поиском, а не поиском как trafo",
                 "a front is drawn by the thorough search, not the legacy one");
    case Rule::kRequirementsNeedSearch:
      return say(
          "требованиям нужен тщательный поиск или поиск с обмотками из провода: поиск как "
          "trafo их не принимает",
          "requirements need the thorough or the built search: the legacy search takes "
          "none");
    case Rule::kCandidatesNeedCores:
      return say("кандидатам нужны сердечники из каталога", "candidates need a catalogue of cores");
    case Rule::kCoresNeedVoltages:
      return say(
          "сердечникам из каталога нужны напряжения U1 и U2: сердечник выбирается по "
          "обмоткам из провода",
          "a catalogue's cores need the voltages U1 and U2: a core is chosen by its "
          "windings as built");
    case Rule::kFrontWithCores:
      return say("фронт компромиссов нельзя сочетать с сердечниками из каталога",
                 "a front cannot be combined with a catalogue's cores");
    case Rule::kCoresWithSearch:
      return say(
          "сердечники из каталога рассчитываются с обмотками из провода сами; выберите "
          "поиск «как trafo» или уберите сердечники",
          "a catalogue's cores are each designed as built and take no search: choose the "
          "legacy search or no cores");
    case Rule::kNoCoreOfType:
      return say("сердечники: в выбранных каталогах нет сердечника типа ",
                 "cores: no core of the type ") +
             subject + say("", " in the catalogues chosen");
    case Rule::kNeedsCurve:
      return subject + say(": нужна кривая намагничивания материала — выберите материал с ней",
                           " needs the magnetising curve of a material");
    case Rule::kNoDesigns:
      return say("нечего рассчитывать", "no designs");
    case Rule::kTooManyDesigns:
      return say("больше ", "more than ") + subject + say(" расчётов", " designs");
    case Rule::kChartNeedsSweepOrFront:
      return say("графику нужен перебор, фронт компромиссов или сердечники из каталога",
                 "a chart needs a sweep, a front or a catalogue's cores");
    case Rule::kCoreChartNeedsOneDesign:
      return say(
          "графику сердечников из каталога нужен один расчёт (один тип и минимум, без "
          "перебора)",
          "the chart of a catalogue's cores needs a single design (one type and "
          "criterion, no sweep)");
    case Rule::kPlotTooMany:
      return say("Величины графика: не более двух, левая и правая ось",
                 "Chart quantities: two at most, left and right");
    case Rule::kPlotNotNumeric:
      return say("Величины графика: «", "Chart quantities: '") + Escaped(subject) +
             say("» — не числовая величина", "' is not a numeric field");
    case Rule::kPlotNeedsVoltages:
      return say("Величины графика: ", "Chart quantities: ") + subject +
             say(" — величина обмоток: задайте U1 и U2",
                 " is a figure of the windings: give U1 and U2");
    case Rule::kPlotTwice:
      return say("Величины графика: «", "Chart quantities: '") + subject +
             say("» дважды", "' given twice");
  }
  return say("расчёт по этим данным невозможен", "the form cannot be designed");
}

// The voltages: U1 and the table of secondaries, whose first row's voltage is U2. U1 and U2 alone
// set the two voltages as they always did; a current, a load or a second row make the engine's
// list of windings (U1:W,W...), which the engine reads and checks.
void ReadVoltages(const Form& form, Run& o) {
  const bool en = IsEnglish(form);
  std::string list;  // the secondaries as the list writes them: U@I, 2xU@I, U@I/bridge ...
  bool plain = true;
  for (int k = 2; k < 2 + kWindingRows; ++k) {
    const std::string n = std::to_string(k);
    const std::string U = "U" + n;
    const std::string I = "I" + n;
    std::string load = form.Value("load" + n);
    if (load == "ac") load.clear();
    if (form.Value(U).empty()) {
      if (!form.Value(I).empty()) {
        Fail(en, FieldLabel(en, I) + ": ток без напряжения обмотки",
             FieldLabel(en, I) + ": a current without the winding's voltage");
      }
      continue;
    }
    if (k > 2 && form.Value("U2").empty()) {
      Fail(en, FieldLabel(en, U) + ": первая строка обмоток, U2, не заполнена",
           FieldLabel(en, U) + ": the windings' first row, U2, is empty");
    }
    // Built in steps: g++ 12 at -O3 warns falsely (-Wrestrict) of "@" + a temporary.
    if (!list.empty()) list += ',';
    if (load == "2x") list += "2x";
    list += Shortest(NumberField(form, U));
    if (!form.Value(I).empty()) {
      list += '@';
      list += Shortest(NumberField(form, I));
    }
    if (load == "bridge" || load == "centre-tap") {
      list += '/';
      list += load;
    } else if (!load.empty() && load != "2x") {
      const std::string label = FieldLabel(en, "load" + n);
      Fail(en, label + ": неизвестное значение «" + Escaped(load) + "»",
           label + ": unknown value '" + Escaped(load) + "'");
    }
    plain = k == 2 && load.empty() && form.Value(I).empty();
  }
  if (plain) {
    for (const int input : {run::kU1Input, run::kU2Input}) {
      const std::string_view name = run::InputNameOf(input).name;
      if (form.Value(std::string(name)).empty()) continue;
      o.settings.push_back({input, NumberField(form, name)});
    }
    return;
  }
  list.insert(0, Shortest(NumberField(form, "U1")) + ":");
  run::SetVoltages(o, FieldLabel(en, "secondaries"), list);
}

void ReadVariation(const Form& form, FormRun& run, run::RunTexts& texts) {
  const bool en = run.english;
  Run& o = run.record;
  const std::string vary = form.Value("vary");
  if (vary.empty() || vary == "none") return;
  const std::string sweepLabel = FieldLabel(en, "sweep_values");
  if (vary == "sweep") {
    const std::string name = form.Value("sweep_name");
    const std::optional<int> input = run::FindInput(name);
    if (!input) {
      Fail(en, sweepLabel + ": неизвестная величина «" + Escaped(name) + "»",
           sweepLabel + ": unknown name '" + Escaped(name) + "'");
    }
    try {
      run::Sweep sweep = run::ReadSweep(sweepLabel + " " + name, form.Value("sweep_values"));
      sweep.input = *input;
      o.sweeps.push_back(std::move(sweep));
    } catch (const UsageError& e) {
      FailReader(en, e);
    }
    // The swept voltage takes the place of the field's.
    std::erase_if(o.settings, [&input](const run::Override& set) { return set.input == *input; });
    return;
  }
  if (vary != "front") {
    Fail(en, "неизвестный вид расчёта «" + Escaped(vary) + "»",
         "unknown kind of run '" + Escaped(vary) + "'");
  }
  texts.front = form.Value("pareto");
  const std::string frontLabel = FieldLabel(en, "pareto");
  if (texts.front->empty()) {
    Fail(en, frontLabel + ": не задана величина (ИМЯ или ИМЯ:ЧИСЛО)",
         frontLabel + ": no quantity (NAME or NAME:COUNT)");
  }
}

// The material and the core catalogues: only the shipped tables, so that no request names a file
// of the server's disk.
void ReadCatalogues(const Form& form, bool en, run::RunTexts& texts) {
  texts.material = form.Value("material");
  const std::string shipped = ", " + ShippedCatalogueNames() + ",";
  const std::string label = FieldLabel(en, "cores");
  for (const std::string& name : form.Values("cores")) {
    if (name.empty() || name.find(',') != std::string::npos ||
        shipped.find(", " + name + ",") == std::string::npos) {
      Fail(en,
           label + ": неизвестный каталог «" + Escaped(name) +
               "» (есть: " + ShippedCatalogueNames() + ")",
           label + ": unknown catalogue '" + Escaped(name) +
               "' (known: " + ShippedCatalogueNames() + ")");
    }
    texts.cores.push_back(name);
  }
}

// The allowances of the windings as built, each a field of its name; an empty one keeps its
// default.
void ReadBuildSettings(const Form& form, bool en, Run& o) {
  for (const BuildSettingInfo& setting : kBuildSettings) {
    const std::string text = form.Value(std::string(setting.name));
    if (text.empty()) continue;
    try {
      run::SetBuildSetting(o.winding, FieldLabel(en, setting.name), setting.name, text);
    } catch (const UsageError& e) {
      FailReader(en, e);
    }
  }
}

// The requirements, a line each.
void ReadRequirements(const Form& form, run::RunTexts& texts) {
  const std::string text = form.Value("require");
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t") + 1);
    if (!line.empty()) texts.require.push_back(line);
    from = end + 1;
  }
}

// The chart's quantities, comma-separated, and its logarithmic axes; a run without a chart leaves
// them unused.
void ReadChartRequest(const Form& form, FormRun& run) {
  const bool en = run.english;
  std::string plotted = form.Value("plot_y");
  std::erase(plotted, ' ');
  if (!plotted.empty()) run.chart.plotted = run::SplitCommas(plotted);
  const std::string log = form.Value("plot_log");
  if (!log.empty() && log != "x" && log != "y" && log != "xy") {
    const std::string label = FieldLabel(en, "plot_log");
    Fail(en, label + ": неизвестное значение «" + Escaped(log) + "»",
         label + ": unknown value '" + Escaped(log) + "'");
  }
  run.chart.logX = log.find('x') != std::string::npos;
  run.chart.logY = log.find('y') != std::string::npos;
  if (run::ChartOf(run.record) == run::ChartKind::kNone) return;
  if (const std::optional<run::RunError> error = sinks::CheckChartRequest(run.chart, run.record)) {
    Fail(RuleMessage(*error, en));
  }
}

}  // namespace

Problem ReadFormProblem(const Form& form) {
  Problem problem;
  for (int k = 0; k < run::kInputCount; ++k) {
    run::InputAt(problem, k) = NumberField(form, run::kInputNames[k].name);
  }
  return problem;
}

void SetFormProblem(Form& form, const Problem& problem) {
  for (int k = 0; k < run::kInputCount; ++k) {
    form.Set(std::string(run::kInputNames[k].name), Shortest(run::InputAt(problem, k).value));
  }
}

Form DefaultForm() {
  Form form;
  TextIn in = TextInFromString(std::string(kSampleDataFile));
  Problem problem;
  ReadData(problem, in);
  SetFormProblem(form, problem);
  form.Set("type", "shell");
  form.Set("criterion", "mass");
  form.Set("search", "legacy");
  form.Set("vary", "none");
  form.Set("sweep_name", "F");
  form.Set("sweep_values", "50:2000:40");
  form.Set("pareto", "kpd:20");
  form.Set("name", "data.txt");
  return form;
}

FormRun ReadFormRun(const Form& form) {
  FormRun run;
  const bool en = run.english = IsEnglish(form);
  run.fileName = FileNameOf(form.Value("name"));
  run.problem = ReadFormProblem(form);
  Run& o = run.record;
  o.problems = {{run.fileName, run.problem}};
  o.types = Choices(form, "type", kTypes,
                    {"не выбран тип трансформатора: броневой, тороидальный или оба",
                     "no transformer type: choose shell, toroid or both"});
  o.criteria = Choices(
      form, "criterion", kCriteria,
      {"не выбран минимум: массы, объёма или оба", "no criterion: choose mass, volume or both"});
  const std::string search = form.Value("search").empty() ? "legacy" : form.Value("search");
  const run::SearchMethod* method = run::FindSearchMethod(search);
  o.searches = {method};
  if (method == nullptr) {
    const std::string label = FieldLabel(en, "search");
    Fail(en,
         label + ": неизвестный поиск «" + Escaped(search) +
             "» (есть: " + run::SearchMethodNames() + ")",
         label + ": unknown search '" + Escaped(search) + "' (known: " + run::SearchMethodNames() +
             ")");
  }
  // The legacy search is the page's first choice, as it is trafo-batch's default: a front or a
  // catalogue's cores then take the search they are made by; another search is asked for, and a
  // catalogue's cores refuse it as trafo-batch does.
  o.searchGiven = method->name != "legacy";
  run::RunTexts texts;
  try {
    ReadVoltages(form, o);
    ReadVariation(form, run, texts);
    ReadRequirements(form, texts);
    ReadCatalogues(form, en, texts);
    ReadBuildSettings(form, en, o);
    for (const run::TextSetting& setting : run::TextSettings()) {
      const std::string text = form.Value(std::string(setting.name));
      if (!text.empty()) setting.read(o, FieldLabel(en, setting.name), text);
    }
    run::ReadRunTexts(texts, o, en ? kTermsEn : kTermsRu);
  } catch (const UsageError& e) {
    FailReader(en, e);
  }
  if (const std::vector<run::RunError> errors = run::Check(o); !errors.empty()) {
    Fail(RuleMessage(errors[0], en));
  }
  ReadChartRequest(form, run);
  run.designs = run::DesignCount(o);
  const long long points = o.front ? o.front->count : 1;
  if (run.designs > kMaxRequestDesigns / points) {
    const std::string most = std::to_string(kMaxRequestDesigns);
    Fail(en, "больше " + most + " расчётов за один запрос: задайте меньше значений или точек",
         "more than " + most + " designs in one request: ask for fewer values or points");
  }
  run.designs *= points;
  return run;
}

std::string ChartFault(const FormRun& run) {
  std::optional<run::RunError> error = run::CheckChart(run.record);
  if (!error) error = sinks::CheckChartRequest(run.chart, run.record);
  return error ? RuleMessage(*error, run.english) : std::string();
}

RunAnswer RunForm(const FormRun& form, Output output, int jobs, const CancelToken& cancel) {
  using Kind = Output::Kind;
  Run o = form.record;
  o.jobs = jobs;
  RunAnswer answer;
  const bool charted = output.kind != Kind::kText && run::ChartOf(o) != run::ChartKind::kNone;
  const bool text = output.kind == Kind::kText;
  const Cp866Conversion utf8 =
      text && output.format->localeText ? OpenCp866Conversion("UTF-8") : nullptr;
  const std::unique_ptr<run::Sink> download =
      text ? output.format->make([&answer](std::string_view piece) { answer.bytes += piece; },
                                 sinks::LocaleText{&utf8})
           : nullptr;
  sinks::PageSink page(answer.shown, kShownDesigns);
  sinks::NotesSink notes([&answer](const std::string& line) { answer.notes.push_back(line); });
  sinks::ChartSink chart(form.chart);
  std::vector<run::Sink*> sinks = {&notes};
  if (output.kind == Kind::kPage) sinks.push_back(&page);
  if (download) sinks.push_back(download.get());
  if (charted) sinks.push_back(&chart);
  run::TeeSink all(std::move(sinks));
  const run::Summary summary = run::Execute(o, all, cancel);
  answer.designs = summary.rows;
  if (summary.cancelled) {
    answer.cancelled = true;
    return answer;
  }
  if (charted) answer.chart = chart.Svg();
  if (output.kind == Kind::kChart) answer.bytes = answer.chart;
  if (const std::string line = notes.SummaryLine(); !line.empty()) answer.notes.push_back(line);
  return answer;
}

std::vector<std::string> MaterialNames() {
  std::vector<std::string> names;
  try {
    for (const CoreMaterial& m : LoadMaterials({})) names.push_back(m.name);
  } catch (const TableError&) {
    // No shipped table: the page offers no material.
  }
  return names;
}

std::vector<std::string> CatalogueNames() {
  std::vector<std::string> names;
  const std::string all = ShippedCatalogueNames();
  for (std::size_t from = 0; from < all.size();) {
    std::size_t end = all.find(", ", from);
    if (end == std::string::npos) end = all.size();
    names.push_back(all.substr(from, end - from));
    from = end + 2;
  }
  return names;
}

Problem DesignedProblem(const FormRun& run) {
  return run::ProblemOfRun(run.record, run.problem);
}

std::string DataFileBytes(const Problem& problem) {
  TextOut out = TextOutToString();
  WriteData(problem, out);
  return out.buffer;
}

void LoadDataFile(Form& form, const std::string& given, const std::string& bytes) {
  const std::string name = FileNameOf(given);
  Problem problem;
  try {
    TextIn in = TextInFromString(bytes);
    in.name = name;
    in.blankLimit = kDataFileBlankLimit;
    ReadData(problem, in);
  } catch (const RuntimeStop& stop) {
    const std::string meaning = Cp866ToUtf8(RussianStopMeaning(stop.code));
    Fail(IsEnglish(form),
         Escaped(name) + ": ошибка " + std::to_string(stop.code) +
             (meaning.empty() ? "" : ": " + meaning),
         Escaped(name) + ": " + StopCause(stop, ContextOfStop(stop), nullptr));
  }
  SetFormProblem(form, problem);
  form.Set("name", name);
}

std::string FormFileName(const Form& form) {
  return FileNameOf(form.Value("name"));
}

std::string DownloadStem(const FormRun& run) {
  const std::string& name = run.fileName;
  const std::size_t dot = name.find_last_of('.');
  // A name that is only an extension (".dat") or has none keeps it whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsEnglish(const Form& form) {
  return form.Value("lang") == "en";
}

}  // namespace trafo::web
