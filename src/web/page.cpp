#include "web/page.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "model/parameters.h"
#include "model/winding_build.h"
#include "run/input_names.h"
#include "run/run_texts.h"
#include "run/search_methods.h"
#include "sinks/output_formats.h"
#include "text/markup_escape.h"
#include "text/number_text.h"
#include "web/page_results.h"
#include "web/page_words.h"

namespace trafo::web {
namespace {

// A field's hint, its unit cell and its label, in the page's language.
std::string HintOf(bool en, std::string_view name) {
  const FieldWords* words = FindFieldWords(name);
  return words == nullptr ? std::string() : Say(en, words->hint);
}

std::string LabelOf(bool en, std::string_view name) {
  const FieldWords* words = FindFieldWords(name);
  return words == nullptr ? std::string(name) : Say(en, words->label);
}

std::string NumberInput(const Form& form, std::string_view name, std::string_view label,
                        std::string_view hint, std::string_view placeholder = {}) {
  return "<input class=\"number\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\"" +
         Attr("name", name) + Attr("id", name) + Attr("value", form.Value(std::string(name))) +
         Attr("aria-label", label) + Attr("title", hint) +
         (placeholder.empty() ? "" : Attr("placeholder", placeholder)) + ">";
}

// The unit cell of a field: its unit, or a dash titled as a pure number.
std::string UnitCell(bool en, std::string_view name) {
  const FieldWords* words = FindFieldWords(name);
  const std::string unit = words == nullptr ? std::string() : Say(en, words->unit);
  if (!unit.empty()) return "<td class=\"unit\">" + HtmlEscaped(unit) + "</td>";
  return "<td class=\"unit\"" + Attr("title", en ? "a pure number" : "безразмерная величина") +
         ">—</td>";
}

// A row of a table of fields: the label with its hint, the field, the unit, and the hint in small
// text under the label.
std::string FieldRow(bool en, std::string_view name, const std::string& field) {
  const std::string hint = HintOf(en, name);
  return "<tr><td><label" + Attr("for", name) + Attr("title", hint) + ">" +
         HtmlEscaped(LabelOf(en, name)) + "</label><small class=\"hint\">" + HtmlEscaped(hint) +
         "</small></td><td>" + field + "</td>" + UnitCell(en, name) + "</tr>";
}

std::string NumberRow(const Form& form, bool en, std::string_view name,
                      std::string_view placeholder = {}) {
  return FieldRow(en, name,
                  NumberInput(form, name, LabelOf(en, name), HintOf(en, name), placeholder));
}

std::string Check(const Form& form, std::string_view type, std::string_view name,
                  std::string_view value, const std::string& label) {
  const bool on = form.Has(std::string(name), std::string(value));
  return "<label class=\"choice\"><input" + Attr("type", type) + Attr("name", name) +
         Attr("value", value) + Attr("id", std::string(name) + "_" + std::string(value)) +
         (on ? " checked" : "") + "> " + HtmlEscaped(label) + "</label>";
}

std::string Button(std::string_view value, const std::string& label, bool primary = false) {
  return "<button type=\"submit\" name=\"action\"" + Attr("value", value) +
         Attr("id", std::string("action_") + std::string(value)) +
         (primary ? " class=\"primary\"" : "") + ">" + HtmlEscaped(label) + "</button>";
}

std::string ParametersFieldset(const PageView& v) {
  const bool en = v.english;
  std::string h = "<fieldset><legend>" + Say(en, {"Параметры", "Parameters"}) +
                  "</legend><table class=\"params\">";
  for (const ParameterInfo& p : kParameters) h += NumberRow(v.form, en, p.name);
  return h + "</table></fieldset>";
}

std::string BoxFieldset(const PageView& v) {
  const bool en = v.english;
  std::string h = "<fieldset><legend>" + Say(en, {"Диапазоны поиска", "Search box"}) +
                  "</legend><table class=\"box\"><tr><th></th><th>" +
                  Say(en, {"левая граница", "lower"}) + "</th><th>" +
                  Say(en, {"правая граница", "upper"}) + "</th><th></th></tr>";
  for (int var = 0; var < kDesignVariables; ++var) {
    const BoundInfo& lo = kBounds[2 * var];
    const BoundInfo& hi = kBounds[2 * var + 1];
    const std::string variable(lo.name.substr(0, 1));
    const std::string label = LabelOf(en, variable);
    const std::string hint = HintOf(en, variable);
    const std::string side[2] = {Say(en, {", левая граница", ", lower bound"}),
                                 Say(en, {", правая граница", ", upper bound"})};
    h += "<tr><td><label" + Attr("for", lo.name) + Attr("title", hint) + ">" + HtmlEscaped(label) +
         "</label><small class=\"hint\">" + HtmlEscaped(hint) + "</small></td><td>" +
         NumberInput(v.form, lo.name, label + side[0], hint) + "</td><td>" +
         NumberInput(v.form, hi.name, label + side[1], hint) + "</td>" + UnitCell(en, variable) +
         "</tr>";
  }
  return h + "</table></fieldset>";
}

// A row of choices: the group's label with its hint, the choices, and the hint in small text.
std::string ChoiceRow(bool en, std::string_view name, const std::string& choices) {
  const std::string hint = HintOf(en, name);
  return "<div class=\"row\"" + Attr("id", std::string("group_") + std::string(name)) +
         "><span class=\"what\"" + Attr("title", hint) + ">" + HtmlEscaped(LabelOf(en, name)) +
         "</span>" + choices + "<small class=\"hint\">" + HtmlEscaped(hint) + "</small></div>";
}

// A list of values as a <select>, the first one empty (`none`), each value with its words.
std::string Select(const Form& form, std::string_view name, Words none,
                   std::span<const std::pair<std::string_view, Words>> values, bool en) {
  const std::string given = form.Value(std::string(name));
  std::string h = "<select" + Attr("name", name) + Attr("id", name) +
                  Attr("title", HintOf(en, name)) + "><option value=\"\">" +
                  HtmlEscaped(Say(en, none)) + "</option>";
  for (const auto& [value, words] : values) {
    h += "<option" + Attr("value", value) + (given == value ? " selected" : "") + ">" +
         HtmlEscaped(Say(en, words)) + "</option>";
  }
  return h + "</select>";
}

// The material and the core catalogues, where the programs ship them.
std::string CatalogueRows(const PageView& v) {
  const bool en = v.english;
  std::string h;
  const std::vector<std::string> materials = MaterialNames();
  if (!materials.empty()) {
    std::vector<std::pair<std::string_view, Words>> values;
    for (const std::string& m : materials) values.push_back({m, {m, m}});
    h += "<div class=\"row\"><label class=\"what\" for=\"material\"" +
         Attr("title", HintOf(en, "material")) + ">" + HtmlEscaped(LabelOf(en, "material")) +
         "</label>" +
         Select(v.form, "material", {"— из параметров —", "— as the parameters —"}, values, en) +
         "<small class=\"hint\">" + HtmlEscaped(HintOf(en, "material")) + "</small></div>";
  }
  const std::vector<std::string> catalogues = CatalogueNames();
  if (!catalogues.empty() && !catalogues.front().empty()) {
    static constexpr std::pair<std::string_view, Words> kCatalogues[] = {
        {"ei", {"Ш-образные (EI)", "EI laminations"}}, {"toroid", {"тороидальные", "toroids"}}};
    std::string boxes;
    for (const std::string& c : catalogues) {
      Words words{c, c};
      for (const auto& [name, label] : kCatalogues) {
        if (name == c) words = label;
      }
      boxes += Check(v.form, "checkbox", "cores", c, Say(en, words));
    }
    h += ChoiceRow(en, "cores", boxes);
  }
  return h;
}

// A radio button for each search method of the engine, in the page's words where it has them.
std::string SearchChoices(const PageView& v) {
  std::string h;
  for (const run::SearchMethod& method : run::SearchMethods()) {
    h += Check(v.form, "radio", "search", method.name, Say(v.english, SearchWords(method.name)));
  }
  return h;
}

std::string DesignFieldset(const PageView& v) {
  const bool en = v.english;
  const Form& f = v.form;
  return "<fieldset><legend>" + Say(en, {"Расчёт", "Design"}) + "</legend>" +
         ChoiceRow(
             en, "type",
             Check(f, "checkbox", "type", "shell", Say(en, {"броневой", "shell"})) +
                 Check(f, "checkbox", "type", "toroid", Say(en, {"тороидальный", "toroid"}))) +
         ChoiceRow(en, "criterion",
                   Check(f, "checkbox", "criterion", "mass", Say(en, {"массы", "mass"})) +
                       Check(f, "checkbox", "criterion", "volume", Say(en, {"объёма", "volume"}))) +
         ChoiceRow(en, "search", SearchChoices(v)) + CatalogueRows(v) + "</fieldset>";
}

// The settings of the rectifiers, shown under the table of secondaries.
bool IsRectifierSetting(std::string_view name) {
  return name == "diode_drop" || name == "capacitor" || name == "ripple_share";
}

// A row for each setting of the engine's table (those of the rectifiers or the others), in the
// page's words where it has them: a choice where the setting lists its values, else a text; left
// empty, the setting keeps its default.
std::string TextSettingRows(const PageView& v, bool rectifier) {
  static constexpr std::pair<std::string_view, Words> kValues[] = {
      {"model", {"закон модели", "the model's law"}},
      {"surface", {"по наружной поверхности", "by the outer surface"}},
      {"copper", {"медь", "copper"}},
      {"aluminium", {"алюминий", "aluminium"}}};
  const bool en = v.english;
  std::string h;
  for (const run::TextSetting& setting : run::TextSettings()) {
    if (IsRectifierSetting(setting.name) != rectifier) continue;
    std::string field;
    if (setting.values.find('|') != std::string_view::npos) {
      std::vector<std::pair<std::string_view, Words>> values;
      for (std::string_view rest = setting.values; !rest.empty();) {
        const std::size_t bar = rest.find('|');
        const std::string_view value = rest.substr(0, bar);
        Words words{value, value};
        for (const auto& [name, label] : kValues) {
          if (name == value) words = label;
        }
        values.push_back({value, words});
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
      field = Select(v.form, setting.name, {"— по умолчанию —", "— by default —"}, values, en);
      h += FieldRow(en, setting.name, field);
    } else {
      h += NumberRow(v.form, en, setting.name, setting.values);
    }
  }
  return h;
}

// The allowances of the windings as built, folded away: each field empty keeps its default,
// which it shows.
std::string BuildRows(const PageView& v) {
  const bool en = v.english;
  std::string h = "<details class=\"build\"" +
                  std::string(std::any_of(std::begin(kBuildSettings), std::end(kBuildSettings),
                                          [&v](const BuildSettingInfo& s) {
                                            return !v.form.Value(std::string(s.name)).empty();
                                          })
                                  ? " open"
                                  : "") +
                  "><summary>" +
                  Say(en, {"Допуски намотки", "Allowances of the windings as built"}) +
                  "</summary><table class=\"params\">";
  const BuildSettings defaults;
  for (const BuildSettingInfo& setting : kBuildSettings) {
    h += NumberRow(v.form, en, setting.name, Shortest((defaults.*setting.member).value));
  }
  return h + "</table></details>";
}

// The table of secondaries, a row a winding: its voltage (the first row's is the field U2), its
// current and its load. A plain form shows them all; a row left empty is no winding.
std::string SecondariesTable(const PageView& v) {
  const bool en = v.english;
  std::string h = "<table class=\"windings\" id=\"secondaries\"" +
                  Attr("aria-label", LabelOf(en, "secondaries")) + "><tr><th>" +
                  HtmlEscaped(LabelOf(en, "secondaries")) + "</th><th colspan=\"2\">" +
                  Say(en, {"напряжение", "voltage"}) + "</th><th colspan=\"2\">" +
                  Say(en, {"ток", "current"}) + "</th><th>" + Say(en, {"нагрузка", "load"}) +
                  "</th></tr>";
  for (int k = 2; k < 2 + kWindingRows; ++k) {
    const std::string n = std::to_string(k);
    const std::string U = "U" + n;
    const std::string I = "I" + n;
    const std::string load = "load" + n;
    const std::string given = v.form.Value(load);
    std::string select = "<select" + Attr("name", load) + Attr("id", load) +
                         Attr("title", HintOf(en, load)) + Attr("aria-label", LabelOf(en, load)) +
                         ">";
    for (const auto& [value, words] : WindingLoadChoices()) {
      select += "<option" + Attr("value", value) + (given == value ? " selected" : "") + ">" +
                HtmlEscaped(Say(en, words)) + "</option>";
    }
    h += "<tr><td><label" + Attr("for", U) + Attr("title", HintOf(en, U)) + ">" +
         HtmlEscaped(Say(en, {"Обмотка ", "Winding "}) + n) + "</label></td><td>" +
         NumberInput(v.form, U, LabelOf(en, U), HintOf(en, U)) + "</td>" + UnitCell(en, U) +
         "<td>" + NumberInput(v.form, I, LabelOf(en, I), HintOf(en, I)) + "</td>" +
         UnitCell(en, I) + "<td>" + select + "</select></td></tr>";
  }
  return h + "</table><p class=\"hint\">" + HtmlEscaped(HintOf(en, "secondaries")) + "</p>";
}

std::string WindingsFieldset(const PageView& v) {
  const bool en = v.english;
  std::string h = "<fieldset><legend>" +
                  Say(en, {"Обмотки (необязательно)", "Windings (optional)"}) +
                  "</legend><table class=\"params\">" + NumberRow(v.form, en, "U1") + "</table>" +
                  SecondariesTable(v) + "<table class=\"params\">" + TextSettingRows(v, true) +
                  TextSettingRows(v, false) + "</table>" + BuildRows(v) + "<label for=\"require\"" +
                  Attr("title", HintOf(en, "require")) + ">" + HtmlEscaped(LabelOf(en, "require")) +
                  "</label> <small class=\"hint\">" + HtmlEscaped(HintOf(en, "require")) +
                  Say(en, {"; не для поиска как trafo", "; not for the legacy search"}) +
                  "</small><textarea name=\"require\" id=\"require\" rows=\"2\"" +
                  Attr("title", HintOf(en, "require")) + ">" +
                  HtmlEscaped(v.form.Value("require")) + "</textarea></fieldset>";
  return h;
}

std::string VaryFieldset(const PageView& v) {
  const bool en = v.english;
  const Form& f = v.form;
  const std::string swept = Say(en, {"Перебираемая величина", "The value swept"});
  std::string select = "<select name=\"sweep_name\" id=\"sweep_name\"" + Attr("title", swept) +
                       Attr("aria-label", swept) + ">";
  for (int k = 0; k < run::kCommandLineInputCount; ++k) {
    const std::string_view name = run::InputNameOf(k).name;
    select += "<option" + Attr("value", name) + (f.Value("sweep_name") == name ? " selected" : "") +
              ">" + HtmlEscaped(name) + "</option>";
  }
  select += "</select>";
  static constexpr std::pair<std::string_view, Words> kLogAxes[] = {
      {"x", {"по горизонтали (x)", "across (x)"}},
      {"y", {"по вертикали (y)", "left (y)"}},
      {"xy", {"обе", "both"}}};
  return "<fieldset><legend>" + Say(en, {"Серия расчётов и график", "Sweep, front and chart"}) +
         "</legend><div class=\"row\">" +
         Check(f, "radio", "vary", "none", Say(en, {"один расчёт", "one design"})) +
         "</div><div class=\"row\">" +
         Check(f, "radio", "vary", "sweep", Say(en, {"перебор", "sweep"})) + select +
         "<input type=\"text\" name=\"sweep_values\" id=\"sweep_values\" class=\"wide\"" +
         Attr("value", f.Value("sweep_values")) + Attr("title", HintOf(en, "sweep_values")) +
         Attr("aria-label", LabelOf(en, "sweep_values")) + "><small class=\"hint\">" +
         HtmlEscaped(HintOf(en, "sweep_values")) + "</small></div><div class=\"row\">" +
         Check(f, "radio", "vary", "front", Say(en, {"фронт компромиссов", "trade-off front"})) +
         "<input type=\"text\" name=\"pareto\" id=\"pareto\" class=\"wide\"" +
         Attr("value", f.Value("pareto")) + Attr("title", HintOf(en, "pareto")) +
         Attr("aria-label", LabelOf(en, "pareto")) + "><small class=\"hint\">" +
         HtmlEscaped(HintOf(en, "pareto")) + "</small></div><table class=\"params\">" +
         FieldRow(en, "plot_y",
                  "<input type=\"text\" name=\"plot_y\" id=\"plot_y\" class=\"wide\"" +
                      Attr("value", f.Value("plot_y")) + Attr("title", HintOf(en, "plot_y")) +
                      Attr("placeholder", "obj,kpd") + ">") +
         FieldRow(en, "plot_log", Select(f, "plot_log", {"нет", "none"}, kLogAxes, en)) +
         "</table><p class=\"hint\">" +
         Say(en,
             {"Не более 10 000 расчётов за один запрос.", "At most 10,000 designs a request."}) +
         "</p></fieldset>";
}

std::string FileFieldset(const PageView& v) {
  const bool en = v.english;
  return "<fieldset><legend>" + Say(en, {"Файл данных", "Data file"}) +
         "</legend><div class=\"row\"><label for=\"name\"" + Attr("title", HintOf(en, "name")) +
         ">" + HtmlEscaped(LabelOf(en, "name")) +
         "</label><input type=\"text\" name=\"name\" id=\"name\" class=\"wide\"" +
         Attr("value", v.form.Value("name")) + Attr("title", HintOf(en, "name")) +
         "><small class=\"hint\">" + HtmlEscaped(HintOf(en, "name")) +
         "</small></div><div class=\"row\"><input type=\"file\" name=\"datafile\" id=\"datafile\"" +
         Attr("title", Say(en, {"Файл данных trafo", "A data file of trafo"})) + ">" +
         Button("load", Say(en, {"Загрузить", "Load"})) +
         Button("data", Say(en, {"Сохранить файл", "Save file"})) + "</div></fieldset>";
}

// A button for each text format a download may take.
std::string DownloadButtons(bool en) {
  std::string buttons;
  for (const sinks::OutputFormat& format : sinks::OutputFormats()) {
    buttons += Button(format.name, Say(en, {format.labelRu, format.labelEn}));
  }
  return buttons;
}

std::string FormHtml(const PageView& v) {
  const bool en = v.english;
  return "<form method=\"post\" action=\"/\" enctype=\"multipart/form-data\" class=\"inputs\">"
         "<input type=\"hidden\" name=\"lang\"" +
         Attr("value", en ? "en" : "ru") + ">" + DesignFieldset(v) + ParametersFieldset(v) +
         BoxFieldset(v) + WindingsFieldset(v) + VaryFieldset(v) +
         // The design comes first of the buttons: Enter in a field presses it.
         "<div class=\"actions\">" + Button("design", Say(en, {"Рассчитать", "Design"}), true) +
         "<span class=\"downloads\">" + Say(en, {"Скачать:", "Download:"}) + DownloadButtons(en) +
         Button("svg", Say(en, {"график SVG", "chart SVG"})) + "</span></div>" + FileFieldset(v) +
         "</form>";
}

std::string ResultsHtml(const PageView& v) {
  const bool en = v.english;
  std::string h = "<section class=\"results\" id=\"results\">";
  if (!v.error.empty()) {
    h += "<div class=\"error\" id=\"error\" role=\"alert\"><strong>" +
         Say(en, {"Ошибка в данных: ", "Cannot design: "}) + "</strong>" + HtmlEscaped(v.error) +
         "</div>";
  }
  if (!v.notice.empty()) h += "<p class=\"notice\" id=\"notice\">" + HtmlEscaped(v.notice) + "</p>";
  if (v.answer != nullptr) {
    h += AnswerHtml(en, *v.answer);
  } else if (v.error.empty()) {
    h +=
        "<p class=\"hint\">" +
        Say(en, {"Задайте данные и нажмите «Рассчитать». Значения — как в файле данных trafo.",
                 "Fill in the data and press Design. The values are those of trafo's data file."}) +
        "</p>";
  }
  return h + "</section>";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  return MarkupEscaped(text, Markup::kHtml);
}

std::string Attr(std::string_view name, std::string_view value) {
  // Appended in steps: g++ 12 at -O3 warns falsely (-Wrestrict) of " " + a temporary.
  std::string text = " ";
  text += name;
  text += "=\"";
  text += HtmlEscaped(value);
  text += '"';
  return text;
}

std::string PageHtml(const PageView& v) {
  const bool en = v.english;
  return std::string("<!DOCTYPE html>\n<html lang=\"") + (en ? "en" : "ru") +
         "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">"
         "<title>trafo</title><link rel=\"stylesheet\" "
         "href=\"/style.css\"></head><body><header><h1>" +
         Say(en, {"trafo — расчёт однофазного трансформатора",
                  "trafo — single-phase transformer design"}) +
         "</h1><nav>" +
         (en ? "<a href=\"/\" lang=\"ru\">Русский</a>"
             : "<a href=\"/?lang=en\" lang=\"en\">English</a>") +
         "</nav></header><main>" + FormHtml(v) + ResultsHtml(v) +
         // The script only adds to the form: without it the page is the same form.
         "</main><script src=\"/page.js\" defer></script></body></html>\n";
}

std::string RefusalHtml(int status, const std::string& message) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>trafo: " +
         std::to_string(status) +
         "</title><link rel=\"stylesheet\" href=\"/style.css\"></head><body><main><div "
         "class=\"error\" id=\"error\">" +
         std::to_string(status) + ": " + HtmlEscaped(message) +
         "</div><p><a href=\"/\">trafo</a></p></main></body></html>\n";
}

std::string_view StyleSheet() {
  return R"(body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 14px; margin: 0; color: #1a1a1a; background: #f4f5f7; }
header { display: flex; justify-content: space-between; align-items: baseline; padding: 10px 20px; background: #23395d; color: white; }
header h1 { font-size: 19px; margin: 0; font-weight: 600; }
header a { color: #dfe8f5; }
main { display: flex; flex-wrap: wrap; gap: 18px; padding: 16px 20px; align-items: flex-start; }
form.inputs { flex: 0 1 470px; }
section.results { flex: 1 1 900px; min-width: 0; background: white; border: 1px solid #d5d9e0; border-radius: 6px; padding: 12px 16px; }
fieldset { background: white; border: 1px solid #d5d9e0; border-radius: 6px; margin: 0 0 10px 0; padding: 6px 12px 10px; }
legend { font-weight: 600; color: #23395d; padding: 0 4px; }
table.params, table.box { border-collapse: collapse; width: 100%; }
table.params td, table.box td, table.box th { padding: 2px 4px; vertical-align: middle; }
table.box th { font-weight: normal; color: #555; text-align: left; }
table.params td:first-child { width: 72%; }
input.number { width: 8em; font-family: "DejaVu Sans Mono", monospace; padding: 2px 4px; }
table.windings { border-collapse: collapse; width: 100%; margin: 4px 0 0; }
table.windings th { font-weight: normal; color: #555; text-align: left; padding: 2px 4px; }
table.windings td { padding: 2px 4px; vertical-align: middle; }
table.windings input.number { width: 4.5em; }
table.windings select { max-width: 11em; }
input.wide { width: 14em; margin-left: 6px; padding: 2px 4px; }
textarea { width: 100%; box-sizing: border-box; font-family: "DejaVu Sans Mono", monospace; }
.row { margin: 4px 0; display: flex; flex-wrap: wrap; align-items: center; gap: 4px 10px; }
.what { display: inline-block; width: 6.5em; color: #555; }
.choice { white-space: nowrap; }
.unit { color: #555; white-space: nowrap; }
.hint { color: #666; font-size: 12px; margin: 6px 0 0; }
td small.hint { display: block; margin: 0 0 2px; font-size: 11px; }
.row small.hint { flex-basis: 100%; margin: 0 0 2px; font-size: 11px; }
details.build { margin: 4px 0 8px; }
details.build summary { cursor: pointer; color: #23395d; }
.actions { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin: 4px 0 20px; }
.downloads { display: flex; flex-wrap: wrap; gap: 4px; align-items: center; margin-left: 10px; color: #555; }
button { padding: 4px 10px; border: 1px solid #9aa5b5; border-radius: 4px; background: #eef1f5; cursor: pointer; }
button.primary { background: #23395d; color: white; border-color: #23395d; font-size: 15px; padding: 6px 18px; }
h2 { font-size: 17px; margin: 4px 0 10px; color: #23395d; }
table.figures { border-collapse: collapse; margin: 0 0 14px; min-width: 60%; }
table.figures caption { text-align: left; font-weight: 600; padding: 4px 0; }
table.figures th { text-align: left; font-weight: normal; padding: 2px 12px 2px 0; border-bottom: 1px solid #eceef2; }
table.figures td { padding: 2px 6px; border-bottom: 1px solid #eceef2; }
table.figures tr.block th { font-weight: 600; padding-top: 10px; color: #23395d; }
td.value { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
.scroll { overflow-x: auto; max-height: 520px; overflow-y: auto; }
table.designs { border-collapse: collapse; font-size: 12px; }
table.designs th, table.designs td { border: 1px solid #dde1e7; padding: 2px 5px; text-align: right; white-space: nowrap; }
table.designs th { background: #eef1f5; position: sticky; top: 0; z-index: 1; }
table.designs th .unit { font-weight: normal; font-size: 11px; }
/* The first two columns, the type and the criterion, stay in sight as the table scrolls across. */
table.designs td:nth-child(-n+2), table.designs th:nth-child(-n+2) { position: sticky; background: #fbfbfd; min-width: 6.8em; max-width: 6.8em; box-sizing: border-box; text-align: left; }
table.designs td:nth-child(1), table.designs th:nth-child(1) { left: 0; }
table.designs td:nth-child(2), table.designs th:nth-child(2) { left: 6.8em; }
table.designs th:nth-child(-n+2) { z-index: 2; background: #eef1f5; }
tr.stopped td { color: #a00; }
.error { background: #fdecea; border: 1px solid #e0a199; color: #8a1f11; padding: 8px 12px; border-radius: 4px; margin-bottom: 10px; }
.warning { background: #fff6e0; border: 1px solid #e8c979; padding: 4px 12px; border-radius: 4px; margin-bottom: 12px; }
.warning p { margin: 4px 0; }
.stopped p { margin: 4px 0; }
div.stopped { background: #fdecea; border: 1px solid #e0a199; padding: 6px 12px; border-radius: 4px; }
.notice { color: #23592d; }
label.live { margin-left: 8px; color: #23395d; }
section.results[aria-busy] { opacity: 0.6; }
/* The chart at its own size, so that its smallest text (11 px) reads as such; it scrolls across
   in a narrow window. */
.chart { overflow-x: auto; }
.chart svg { width: 900px; max-width: none; height: auto; display: block; }
ul.notes { color: #555; font-size: 12px; }
)";
}

}  // namespace trafo::web
