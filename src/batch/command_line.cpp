#include "batch/command_line.h"

#include <sched.h>
#include <algorithm>

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <thread>

#include "run/input_names.h"
#include "run/name_hints.h"
#include "run/requirements.h"
#include "support/real.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::batch {
namespace {

constexpr int kMaxJobs = 1024;

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

// A comma list of names, each of `known` at most once, in the order given.
template <typename T, std::size_t N>
std::vector<T> ReadChoices(const std::string& option, const std::string& text,
                           const std::pair<std::string_view, T> (&known)[N]) {
  std::vector<T> chosen;
  for (const std::string& part : SplitCommas(text)) {
    std::optional<T> value;
    for (const auto& [name, v] : known) {
      if (part == name) value = v;
    }
    if (!value) Fail(option + ": unknown value '" + Escaped(part) + "'");
    for (const T& earlier : chosen) {
      if (earlier == *value) Fail(option + ": '" + part + "' given twice");
    }
    chosen.push_back(*value);
  }
  return chosen;
}

constexpr std::pair<std::string_view, TransformerType> kTypes[] = {
    {"shell", TransformerType::kShell}, {"toroid", TransformerType::kToroidal}};
constexpr std::pair<std::string_view, Criterion> kCriteria[] = {{"mass", Criterion::kMass},
                                                                {"volume", Criterion::kVolume}};

// NAME=REST, NAME one of the inputs.
std::pair<int, std::string> NameAndText(const std::string& option, const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) Fail(option + ": '" + Escaped(text) + "' is not NAME=VALUE");
  const std::string name = text.substr(0, equals);
  const std::optional<int> input = FindInput(name);
  if (!input) Fail(option + ": " + UnknownNameText(name));
  return {*input, text.substr(equals + 1)};
}

// The names --require takes, from the table of figures, wrapped in the help's second column.
std::string RequirableNamesHelp() {
  const std::string indent(33, ' ');
  std::string text, line;
  const auto word = [&](const std::string& w) {
    if (!line.empty() && line.size() + 1 + w.size() > 92 - indent.size()) {
      text += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  };
  std::istringstream design(RequirableNames(false)), wound(RequirableNames(true));
  for (std::string w; design >> w;) word(w);
  word("and");
  word("with");
  word("voltages");
  for (std::string w; wound >> w;) word(w);
  return text + indent + line + "\n";
}

void TakeType(const std::string& shown, const std::string& value, TakenOptions& t) {
  t.request.run.types = ReadChoices(shown, value, kTypes);
}

void TakeCriterion(const std::string& shown, const std::string& value, TakenOptions& t) {
  t.request.run.criteria = ReadChoices(shown, value, kCriteria);
}

void TakeSet(const std::string& shown, const std::string& value, TakenOptions& t) {
  Run& o = t.request.run;
  const std::size_t equals = value.find('=');
  if (equals != std::string::npos &&
      SetBuildSetting(o.winding, shown, std::string_view(value).substr(0, equals),
                      value.substr(equals + 1))) {
    return;
  }
  // A setting of the engine's table, which is also an option of its own.
  if (equals != std::string::npos) {
    const std::string name = value.substr(0, equals);
    if (const TextSetting* setting = FindTextSetting(name)) {
      setting->read(o, shown + " " + name, value.substr(equals + 1));
      return;
    }
  }
  const auto [input, text] = NameAndText(shown, value);
  const double number = ReadNumber(shown + " " + std::string(InputNameOf(input).name), text);
  // A structured binding cannot be captured by every compiler the project builds with.
  const auto same = [name = input](const Override& e) { return e.input == name; };
  std::erase_if(o.settings, same);
  o.settings.push_back({input, number});
}

void TakeSweep(const std::string& shown, const std::string& value, TakenOptions& t) {
  const auto [input, text] = NameAndText(shown, value);
  for (const Sweep& earlier : t.request.run.sweeps) {
    if (earlier.input == input) {
      Fail(shown + ": '" + std::string(InputNameOf(input).name) + "' swept twice");
    }
  }
  Sweep sweep = ReadSweep(shown + " " + std::string(InputNameOf(input).name), text);
  sweep.input = input;
  t.request.run.sweeps.push_back(std::move(sweep));
}

// A format of the table; those that are another's encoding are chosen by --encoding.
void TakeFormat(const std::string& shown, const std::string& value, TakenOptions& t) {
  std::vector<const sinks::OutputFormat*> chosen;
  for (const std::string& part : SplitCommas(value)) {
    const sinks::OutputFormat* format = sinks::FindOutputFormat(part);
    if (format == nullptr || !format->encodingOf.empty()) {
      Fail(shown + ": unknown value '" + Escaped(part) + "'");
    }
    for (const sinks::OutputFormat* earlier : chosen) {
      if (earlier == format) Fail(shown + ": '" + part + "' given twice");
    }
    chosen.push_back(format);
  }
  if (chosen.size() != 1) Fail(shown + ": one format only");
  t.request.format = chosen[0];
}

// The formats --format takes, from the table, in the help's columns after "  -f, --format".
std::string FormatHelp() {
  std::string names;
  for (const sinks::OutputFormat& format : sinks::OutputFormats()) {
    if (!format.encodingOf.empty()) continue;
    // In steps, which g++ 12 at -O3 compiles without a false warning.
    if (!names.empty()) names += '|';
    names += format.name;
  }
  std::string tail = " " + names;
  tail.resize(std::max<std::size_t>(tail.size() + 1, 33 - 14), ' ');
  return tail + "output format (default report)\n";
}

// Kept until the format is known.
void TakeEncoding(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value != "cp866" && value != "locale") {
    Fail(shown + ": unknown value '" + Escaped(value) + "'");
  }
  t.encoding = value;
}

void TakeVoltages(const std::string& shown, const std::string& value, TakenOptions& t) {
  SetVoltages(t.request.run, shown, value);
}

// A setting of the engine's table, --NAME TEXT.
void TakeTextSetting(const std::string& shown, const std::string& value, TakenOptions& t) {
  // An option's words are joined by '-', the setting's by '_' (--joint-gap, --set joint_gap=).
  std::string name = shown.substr(2);
  std::replace(name.begin(), name.end(), '-', '_');
  const TextSetting* setting = FindTextSetting(name);
  if (setting == nullptr) Fail("unknown option '" + Escaped(shown) + "'");
  setting->read(t.request.run, shown, value);
}

void TakeSearch(const std::string& shown, const std::string& value, TakenOptions& t) {
  Run& o = t.request.run;
  o.searches.clear();
  for (const std::string& part : SplitCommas(value)) {
    const SearchMethod* method = FindSearchMethod(part);
    if (method == nullptr) {
      Fail(shown + ": unknown search '" + Escaped(part) + "' (known: " + SearchMethodNames() + ")");
    }
    for (const SearchMethod* earlier : o.searches) {
      if (earlier == method) Fail(shown + ": '" + part + "' given twice");
    }
    o.searches.push_back(method);
  }
  o.searchGiven = true;
}

void TakeRequire(const std::string&, const std::string& value, TakenOptions& t) {
  t.texts.require.push_back(value);
}

void TakePareto(const std::string&, const std::string& value, TakenOptions& t) {
  t.texts.front = value;
}

void TakeMaterial(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value.empty()) Fail(shown + " needs a material's name");
  t.texts.material = value;
}

void TakeMaterials(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value.empty()) Fail(shown + " needs a file name");
  t.texts.materialFiles.push_back(value);
}

void TakeCores(const std::string& shown, const std::string& value, TakenOptions& t) {
  for (const std::string& part : SplitCommas(value)) {
    if (part.empty()) Fail(shown + ": an empty catalogue name in '" + Escaped(value) + "'");
    t.texts.cores.push_back(part);
  }
}

void TakeOutput(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value.empty()) Fail(shown + " needs a file name");
  t.request.output = value == "-" ? "" : value;
}

void TakePlot(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value.empty() || value == "-") Fail(shown + " needs a file name");
  if (!ChartFileNameFits(value)) Fail(shown + ": the chart is SVG; give a name ending in .svg");
  t.request.plot = value;
}

void TakePlotY(const std::string&, const std::string& value, TakenOptions& t) {
  t.request.chart.plotted = SplitCommas(value);
}

// --plot-log alone makes the left axis logarithmic, as it always has; --plot-log x, y or xy
// names the axes.
void TakePlotLog(const std::string& shown, const std::string& value, TakenOptions& t) {
  if (value.empty() || value == "y") {
    t.request.chart.logY = true;
  } else if (value == "x") {
    t.request.chart.logX = true;
  } else if (value == "xy") {
    t.request.chart.logX = t.request.chart.logY = true;
  } else {
    Fail(shown + ": '" + Escaped(value) + "' is not x, y or xy");
  }
}

// The word after --plot-log is its value only where it names the axes.
bool NamesLogAxes(std::string_view word) {
  return word == "x" || word == "y" || word == "xy";
}

void TakeJobs(const std::string& shown, const std::string& value, TakenOptions& t) {
  const std::optional<long> jobs = ReadCount(value);
  if (!jobs || *jobs > kMaxJobs) {
    Fail(shown + ": '" + Escaped(value) + "' is not a number of jobs from 1 to " +
         std::to_string(kMaxJobs));
  }
  t.request.run.jobs = static_cast<int>(*jobs);
}

void TakeHelp(const std::string&, const std::string&, TakenOptions& t) {
  t.request.help = true;
}

void TakeVersion(const std::string&, const std::string&, TakenOptions& t) {
  t.request.version = true;
}

// Every option, in the order of --help.
constexpr OptionForm kOptions[] = {
    {"type", 't', true,
     "  -t, --type shell|toroid        transformer type; a comma list designs each (required)\n",
     TakeType},
    {"criterion", 'c', true,
     "  -c, --criterion mass|volume    minimum specific mass or volume; a comma list (required)\n",
     TakeCriterion},
    {"set", 0, true,
     "      --set NAME=VALUE           override a parameter (Ko ... F) or bound (b_lo ... z_hi)\n"
     "                                 of every data file, or set U1 or U2, or a build\n"
     "                                 allowance (former_wall ... wire_grade) or a setting\n"
     "                                 of the windings below (conductor=aluminium);\n"
     "                                 repeatable\n",
     TakeSet},
    {"sweep", 0, true,
     "      --sweep NAME=FROM:TO:COUNT COUNT evenly spaced values, both ends included\n"
     "      --sweep NAME=V1,V2,...     the values listed; several sweeps design every\n"
     "                                 combination, the first varying slowest\n",
     TakeSweep},
    {"format", 'f', true, "  -f, --format", TakeFormat, FormatHelp},
    {"encoding", 0, true,
     "      --encoding locale|cp866    the report in the terminal's character set (default)\n"
     "                                 or in code page 866 with CR LF, as trafo writes it\n",
     TakeEncoding},
    {"voltages", 0, true,
     "      --voltages U1:U2           primary and secondary voltage (V): also design the\n"
     "                                 windings (turns, standard wire, as-built figures);\n"
     "                                 kpd is the model's (Pg - losses)/Pg, kpd_built the\n"
     "                                 wound one's output/(output + losses)\n"
     "      --voltages U1:W[,W...]     several secondaries, each W one of U@I (ac, rms V\n"
     "                                 at A), 2xU@I (centre-tapped, U each half),\n"
     "                                 Udc@I/bridge or Udc@I/centre-tap (a rectifier into\n"
     "                                 a capacitor, DC V at DC A): 230:12@2,15dc@0.5/bridge;\n"
     "                                 Pg is then the windings' overall power; winding k\n"
     "                                 adds U3 N3 I3 ... regulation3 ... after every field\n",
     TakeVoltages},
    {"thermal", 0, true,
     "      --thermal model|surface    the law of the overheat as built: the model's own\n"
     "                                 (default) or 450 (P/A)^0.826 over the outer surface\n",
     TakeTextSetting},
    {"conductor", 0, true,
     "      --conductor copper|aluminium  the windings' conductor (default copper): its\n"
     "                                 resistivity at the ambient plus t_built\n",
     TakeTextSetting},
    {"ambient", 0, true,
     "      --ambient DEGC             the ambient of the windings as built (default 25)\n",
     TakeTextSetting},
    {"supply-tolerance", 0, true,
     "      --supply-tolerance SHARE   the mains' upper tolerance for b_high and I0_high\n"
     "                                 (default 0.1: U1 + 10 %)\n",
     TakeTextSetting},
    {"joint-gap", 0, true,
     "      --joint-gap interleaved|butt|MM  a stacked core's joints as an air gap for I_mu\n"
     "                                 (interleaved 0.02 mm, default; butt 0.1 mm)\n",
     TakeTextSetting},
    {"diode-drop", 0, true,
     "      --diode-drop V             a rectifier diode's forward voltage (default 0.9)\n",
     TakeTextSetting},
    {"capacitor", 0, true,
     "      --capacitor UF             a rectifier's smoothing capacitor (default 0: the one\n"
     "                                 that holds the ripple to --ripple-share)\n",
     TakeTextSetting},
    {"ripple-share", 0, true,
     "      --ripple-share SHARE       the ripple, peak to peak, over the DC voltage that\n"
     "                                 sizes the capacitor (default 0.1)\n",
     TakeTextSetting},
    {"search", 0, true,
     "      --search NAME              design method: legacy (default, as trafo), thorough,\n"
     "                                 or built (the transformer as wound: fits its window,\n"
     "                                 t_built <= t_max; needs --voltages); a comma list\n"
     "                                 designs each\n",
     TakeSearch},
    {"require", 0, true,
     "      --require NAME<=VALUE      the thorough search's designs also meet this bound (or\n"
     "      --require NAME>=VALUE      NAME>=VALUE); repeatable. NAME is one of\n",
     TakeRequire, RequirableNamesHelp},
    {"pareto", 0, true,
     "      --pareto NAME[:COUNT]      the trade-off front of the criterion and NAME in COUNT\n"
     "                                 thorough designs (default 20), one row per point\n",
     TakePareto},
    {"material", 0, true,
     "      --material NAME            the core material's loss law, density, Kc and highest\n"
     "                                 induction (b_hi) from the materials table; --set wins\n",
     TakeMaterial},
    {"materials", 0, true,
     "      --materials FILE           a table of the user's materials, before the shipped one\n",
     TakeMaterials},
    {"cores", 0, true,
     "      --cores NAME|FILE[,...]    design on the cores of catalogues (ei, toroid or a CSV\n"
     "                                 file) as built, with --voltages: the lightest that holds;\n"
     "                                 ./ei names a file ei of the working folder\n",
     TakeCores},
    {"candidates", 0, true,
     "      --candidates N             with --cores: also the next N cores that hold, and why\n"
     "                                 each smaller core does not\n",
     TakeTextSetting},
    {"output", 'o', true,
     "  -o, --output FILE              write to FILE, whole or not at all (default: standard "
     "output)\n",
     TakeOutput},
    {"plot", 0, true,
     "      --plot FILE.svg            chart of the criterion and efficiency over the one sweep,\n"
     "                                 or of the trade-off fronts\n",
     TakePlot},
    {"plot-y", 0, true,
     "      --plot-y NAME[,NAME]       the chart's quantities instead: any numeric field, the\n"
     "                                 first on the left axis, the second on the right\n",
     TakePlotY},
    {"plot-log", 0, false,
     "      --plot-log [x|y|xy]        logarithmic axes: the one across (x), the left one (y,\n"
     "                                 the default) or both; a data file named x, y or xy\n"
     "                                 after it is written ./x\n",
     TakePlotLog, nullptr, NamesLogAxes},
    {"jobs", 'j', true,
     "  -j, --jobs N                   designs computed at once (default: the processors)\n",
     TakeJobs},
    {"help", 'h', false, "  -h, --help                     show this help and exit\n", TakeHelp},
    {"version", 0, false, "      --version                  show the version and exit\n",
     TakeVersion},
};

}  // namespace

namespace {

// One option as given: its form, as shown in messages, and its value.
struct GivenOption {
  const OptionForm* form = nullptr;
  std::string shown;  // --name or -x
  std::string value;
};

struct Tokens {
  std::vector<GivenOption> options;
  std::vector<std::string> files;
  std::optional<UsageError> fault;  // a malformed argument after the options taken
};

// One argument: a data file, "--", or an option with its value (which moves `k` on).
void TakeArgument(const std::vector<std::string>& args, std::size_t& k, bool& optionsEnd,
                  Tokens& tokens) {
  const std::string& arg = args[k];
  if (optionsEnd || arg == "-" || arg.size() < 2 || arg[0] != '-') {
    tokens.files.push_back(arg);
    return;
  }
  if (arg == "--") {
    optionsEnd = true;
    return;
  }
  GivenOption given;
  std::optional<std::string> attached;
  if (arg[1] == '-') {
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(2, equals - 2);
    for (const OptionForm& s : kOptions) {
      if (s.longName == name) given.form = &s;
    }
    given.shown = "--" + std::string(name);
    if (given.form == nullptr) Fail("unknown option '" + Escaped(given.shown) + "'");
    if (equals != std::string::npos) {
      if (!given.form->takesValue && given.form->optionalValue == nullptr)
        Fail(given.shown + " takes no value");
      attached = arg.substr(equals + 1);
    }
  } else {
    for (const OptionForm& s : kOptions) {
      if (s.shortName == arg[1]) given.form = &s;
    }
    given.shown = arg.substr(0, 2);
    if (given.form == nullptr) Fail("unknown option '" + Escaped(given.shown) + "'");
    if (arg.size() > 2) {
      if (!given.form->takesValue) Fail(given.shown + " takes no value");
      attached = arg.substr(2);
    }
  }
  if (given.form->optionalValue != nullptr) {
    if (attached) {
      given.value = *attached;
    } else if (k + 1 < args.size() && given.form->optionalValue(args[k + 1])) {
      given.value = args[++k];
    }
  } else if (given.form->takesValue) {
    if (attached) {
      given.value = *attached;
    } else if (k + 1 < args.size()) {
      given.value = args[++k];
    } else {
      Fail(given.shown + " needs a value");
    }
  }
  tokens.options.push_back(std::move(given));
}

// --name, --name=value, -x, -xvalue, a value in the next argument; "--" ends the options. A
// malformed argument ends the tokens, and is reported after the options before it, so that the
// first fault on the line is the one reported.
Tokens Tokenise(const std::vector<std::string>& args) {
  Tokens tokens;
  bool optionsEnd = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    try {
      TakeArgument(args, k, optionsEnd, tokens);
    } catch (UsageError& fault) {
      tokens.fault = std::move(fault);
      break;
    }
  }
  return tokens;
}

// How the command line names the inputs that the engine's messages point to.
constexpr RunTerms kTerms{{"--require", "--pareto", "--voltages", true}, "--material"};

// What no single option can judge: the options together.
void CrossCheck(TakenOptions& t) {
  BatchRequest& r = t.request;
  if (t.encoding == "cp866") {
    const sinks::OutputFormat* encoded = nullptr;
    for (const sinks::OutputFormat& format : sinks::OutputFormats()) {
      if (format.encodingOf == r.format->name) encoded = &format;
    }
    if (encoded == nullptr) Fail("--encoding applies to the report format only");
    r.format = encoded;
  }
  ReadRunTexts(t.texts, r.run, kTerms);
  if (const std::vector<RunError> errors = Check(r.run); !errors.empty()) {
    Fail(RuleMessage(errors[0]));
  }
  if (!r.plot.empty()) {
    if (const std::optional<RunError> error = CheckChart(r.run)) Fail(RuleMessage(*error));
    if (r.plot == r.output) Fail("--plot and --output name the same file");
  } else if (!r.chart.plotted.empty() || r.chart.logY || r.chart.logX) {
    Fail(std::string(r.chart.plotted.empty() ? "--plot-log" : "--plot-y") +
         " needs --plot FILE.svg");
  }
  if (const std::optional<RunError> error = sinks::CheckChartRequest(r.chart, r.run)) {
    Fail(RuleMessage(*error));
  }
}

}  // namespace

std::string RuleMessage(const RunError& error) {
  const std::string& subject = error.subject;
  switch (error.rule) {
    case Rule::kNoType:
      return "no transformer type: give -t shell, -t toroid or both";
    case Rule::kNoCriterion:
      return "no criterion: give -c mass, -c volume or both";
    case Rule::kNoProblem:
      return "no data file (- reads the standard input)";
    case Rule::kStandardInputTwice:
      return "the standard input (-) can be read only once";
    case Rule::kSetAndSwept:
      return "'" + subject + "' is both set and swept";
    case Rule::kVoltageAlone:
      return subject + " without " + (subject == "U1" ? "U2" : "U1") +
             ": the windings need both voltages (--voltages U1:U2)";
    case Rule::kPowerFromWindings:
      return PowerFromWindingsText(subject, "--set Pg", "--sweep Pg", "--voltages");
    case Rule::kSearchNeedsVoltages:
      return "--search " + subject + " designs the transformer as wound and needs --voltages U1:U2";
    case Rule::kFrontWithSweep:
      return "--pareto cannot be combined with --sweep";
    case Rule::kFrontByLegacy:
      return "--pareto designs by the thorough search, not the legacy one";
    case Rule::kRequirementsNeedSearch:
      return "--require needs --search thorough or built: the legacy search takes no requirements";
    case Rule::kCandidatesNeedCores:
      return "--candidates needs --cores";
    case Rule::kCoresNeedVoltages:
      return "--cores needs --voltages: a core is chosen by its windings as built";
    case Rule::kFrontWithCores:
      return "--pareto cannot be combined with --cores";
    case Rule::kCoresWithSearch:
      return "--cores designs each core as built; it takes no --search";
    case Rule::kNoCoreOfType:
      return "--cores: no " + subject + " core in the catalogues given";
    case Rule::kNeedsCurve:
      return subject + " needs the magnetising curve of a material (--material with a curve)";
    case Rule::kNoDesigns:
      return "no designs";
    case Rule::kTooManyDesigns:
      return "more than " + subject + " designs";
    case Rule::kChartNeedsSweepOrFront:
      return "--plot needs exactly one --sweep or --pareto";
    case Rule::kCoreChartNeedsOneDesign:
      return "--plot of a catalogue run needs a single design (one file, type and criterion, no "
             "sweep)";
    case Rule::kPlotTooMany:
      return "--plot-y: two quantities at most, left and right";
    case Rule::kPlotNotNumeric:
      return "--plot-y: '" + Escaped(subject) +
             "' is not a numeric field (known: " + sinks::PlottableNames() + ")";
    case Rule::kPlotNeedsVoltages:
      return "--plot-y: " + subject + " is a figure of the windings: give --voltages U1:U2";
    case Rule::kPlotTwice:
      return "--plot-y: '" + subject + "' given twice";
  }
  return "the run cannot be designed";
}

BatchRequest ParseCommandLine(const std::vector<std::string>& args) {
  Tokens tokens = Tokenise(args);
  TakenOptions taken;
  Run& o = taken.request.run;
  o.jobs = ProcessorCount();
  o.searches = {FindSearchMethod("legacy")};
  for (std::string& file : tokens.files) o.problems.push_back({std::move(file), std::nullopt});
  for (const GivenOption& given : tokens.options) {
    given.form->apply(given.shown, given.value, taken);
  }
  if (tokens.fault) throw *tokens.fault;
  if (!taken.request.help && !taken.request.version) CrossCheck(taken);
  return std::move(taken.request);
}

std::span<const OptionForm> OptionTable() {
  return kOptions;
}

std::string HelpText() {
  std::string text =
      "Usage: trafo-batch [OPTIONS] DATAFILE...\n"
      "Designs single-phase power transformers from data files of trafo (- is the standard "
      "input).\n\n";
  for (const OptionForm& option : kOptions) {
    text += option.help;
    if (option.helpTail != nullptr) text += option.helpTail();
  }
  return text + R"(
Exit status: 0 when every design ended normally, the stop code of the first design
that stopped, 64 for a usage error, 74 when the output cannot be written, 70 when
memory runs out.
)";
}

}  // namespace trafo::batch
