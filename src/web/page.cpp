#include "web/page.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "io/dialogue_prompts.h"
#include "io/stop_meaning.h"
#include "model/parameters.h"
#include "run/input_names.h"
#include "run/run_texts.h"
#include "run/search_methods.h"
#include "sinks/output_formats.h"
#include "text/cp866.h"
#include "text/markup_escape.h"
#include "text/utf8.h"

namespace trafo::web {
namespace {

// The words of the page in its two languages.
struct Words {
  std::string_view ru;
  std::string_view en;
};

std::string Say(bool english, Words w) {
  return std::string(english ? w.en : w.ru);
}

// A prompt of the dialogue as a label: "Введите коэффициент ... Ко=" without the request and
// the sign that waited for the answer.
std::string LabelOfPrompt(std::string_view cp866, std::string_view lead) {
  std::string label = Cp866ToUtf8(cp866);
  const std::string prefix = Cp866ToUtf8(lead);
  if (label.starts_with(prefix)) label.erase(0, prefix.size());
  while (!label.empty() && (label.back() == ' ' || label.back() == '=')) label.pop_back();
  // A label begins with a capital: in UTF-8 the small а...я are the bytes 0xD0 0xB0...0xD0 0xBF and
  // 0xD1 0x80...0xD1 0x8F, the capitals А...Я 0xD0 0x90...0xD0 0xAF.
  if (label.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(label[0]);
    const auto b1 = static_cast<unsigned char>(label[1]);
    if (b0 == 0xD0 && b1 >= 0xB0 && b1 <= 0xBF) {
      label[1] = static_cast<char>(b1 - 0x20);
    } else if (b0 == 0xD1 && b1 >= 0x80 && b1 <= 0x8F) {
      label[0] = static_cast<char>(0xD0);
      label[1] = static_cast<char>(b1 + 0x20);
    }
  }
  return label;
}

std::string Attr(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + HtmlEscaped(value) + "\"";
}

std::string NumberInput(const Form& form, std::string_view name, std::string_view label) {
  return "<input class=\"number\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\"" +
         Attr("name", name) + Attr("id", name) + Attr("value", form.Value(std::string(name))) +
         Attr("aria-label", label) + ">";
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
  for (int k = 0; k < kParameterCount; ++k) {
    const ParameterInfo& p = kParameters[k];
    const std::string label =
        en ? std::string(p.name) : LabelOfPrompt(kParameterPrompts[k].text, "Введите "_cp866);
    h += "<tr><td><label" + Attr("for", p.name) + ">" + HtmlEscaped(label) + "</label></td><td>" +
         NumberInput(v.form, p.name, label) + "</td><td class=\"unit\">" +
         HtmlEscaped(en ? p.unit : std::string_view()) + "</td></tr>";
  }
  return h + "</table></fieldset>";
}

std::string BoxFieldset(const PageView& v) {
  const bool en = v.english;
  std::string h = "<fieldset><legend>" + Say(en, {"Диапазоны поиска", "Search box"}) +
                  "</legend><table class=\"box\"><tr><th></th><th>" +
                  Say(en, {"левая граница", "lower"}) + "</th><th>" +
                  Say(en, {"правая граница", "upper"}) + "</th></tr>";
  for (int var = 0; var < kDesignVariables; ++var) {
    const BoundInfo& lo = kBounds[2 * var];
    const BoundInfo& hi = kBounds[2 * var + 1];
    const std::string label =
        en ? std::string(lo.name.substr(0, 1)) +
                 (lo.unit.empty() ? "" : " (" + std::string(lo.unit) + ")")
           : LabelOfPrompt(kBoundPrompts[var].lower, "Введите левую границу "_cp866);
    h += "<tr><td>" + HtmlEscaped(label) + "</td><td>" +
         NumberInput(v.form, lo.name, std::string(lo.name)) + "</td><td>" +
         NumberInput(v.form, hi.name, std::string(hi.name)) + "</td></tr>";
  }
  return h + "</table></fieldset>";
}

// The material and the core catalogues, where the programs ship them.
std::string CatalogueRows(const PageView& v) {
  const bool en = v.english;
  std::string h;
  const std::vector<std::string> materials = MaterialNames();
  if (!materials.empty()) {
    h += "<div class=\"row\"><label class=\"what\" for=\"material\">" +
         Say(en, {"Материал", "material"}) +
         "</label><select name=\"material\" id=\"material\"><option value=\"\">" +
         Say(en, {"— из параметров —", "— as the parameters —"}) + "</option>";
    for (const std::string& m : materials) {
      h += "<option" + Attr("value", m) + (v.form.Value("material") == m ? " selected" : "") + ">" +
           HtmlEscaped(m) + "</option>";
    }
    h += "</select></div>";
  }
  const std::vector<std::string> catalogues = CatalogueNames();
  if (!catalogues.empty() && !catalogues.front().empty()) {
    h += "<div class=\"row\"><span class=\"what\">" + Say(en, {"Сердечники", "cores"}) + "</span>";
    for (const std::string& c : catalogues) h += Check(v.form, "checkbox", "cores", c, c);
    h += "<span class=\"hint\">" +
         Say(en, {"из каталога, как намотан; нужны U1 и U2",
                  "from a catalogue, as built; needs U1 and U2"}) +
         "</span></div>";
  }
  return h;
}

// A radio button for each search method of the engine, in the page's words where it has them.
std::string SearchChoices(const PageView& v) {
  static constexpr std::pair<std::string_view, Words> kLabels[] = {
      {"legacy", {"как trafo (legacy)", "legacy"}},
      {"thorough", {"тщательный (thorough)", "thorough"}},
      {"built", {"как намотан (built)", "built"}}};
  std::string h;
  for (const run::SearchMethod& method : run::SearchMethods()) {
    Words words{method.name, method.name};
    for (const auto& [name, label] : kLabels) {
      if (name == method.name) words = label;
    }
    h += Check(v.form, "radio", "search", method.name, Say(v.english, words));
  }
  return h;
}

std::string DesignFieldset(const PageView& v) {
  const bool en = v.english;
  const Form& f = v.form;
  return "<fieldset><legend>" + Say(en, {"Расчёт", "Design"}) +
         "</legend><div class=\"row\"><span class=\"what\">" + Say(en, {"Тип", "type"}) +
         "</span>" + Check(f, "checkbox", "type", "shell", Say(en, {"броневой", "shell"})) +
         Check(f, "checkbox", "type", "toroid", Say(en, {"тороидальный", "toroid"})) +
         "</div><div class=\"row\"><span class=\"what\">" + Say(en, {"Минимум", "criterion"}) +
         "</span>" + Check(f, "checkbox", "criterion", "mass", Say(en, {"массы", "mass"})) +
         Check(f, "checkbox", "criterion", "volume", Say(en, {"объёма", "volume"})) +
         "</div><div class=\"row\"><span class=\"what\">" + Say(en, {"Поиск", "search"}) +
         "</span>" + SearchChoices(v) + "</div>" + CatalogueRows(v) + "</fieldset>";
}

// A row for each setting of the engine's table, in the page's words where it has them: a choice
// where the setting lists its values, else a text; left empty, the setting keeps its default.
std::string TextSettingRows(const PageView& v) {
  static constexpr std::pair<std::string_view, Words> kLabels[] = {
      {"thermal", {"Закон перегрева как намотан", "Overheat law as built"}},
      {"candidates", {"Кандидатов из каталога", "Catalogue candidates"}}};
  const bool en = v.english;
  std::string h;
  for (const run::TextSetting& setting : run::TextSettings()) {
    Words words{setting.caption, setting.caption};
    for (const auto& [name, label] : kLabels) {
      if (name == setting.name) words = label;
    }
    const std::string given = v.form.Value(std::string(setting.name));
    std::string field;
    if (setting.values.find('|') != std::string_view::npos) {
      field = "<select" + Attr("name", setting.name) + Attr("id", setting.name) +
              "><option value=\"\">" + Say(en, {"— по умолчанию —", "— by default —"}) +
              "</option>";
      for (std::string_view rest = setting.values; !rest.empty();) {
        const std::size_t bar = rest.find('|');
        const std::string value(rest.substr(0, bar));
        field += "<option" + Attr("value", value) + (given == value ? " selected" : "") + ">" +
                 HtmlEscaped(value) + "</option>";
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
      field += "</select>";
    } else {
      field = "<input class=\"number\" type=\"text\" autocomplete=\"off\"" +
              Attr("name", setting.name) + Attr("id", setting.name) + Attr("value", given) +
              Attr("placeholder", setting.values) + ">";
    }
    h += "<tr><td><label" + Attr("for", setting.name) + Attr("title", setting.caption) + ">" +
         HtmlEscaped(Say(en, words)) + "</label></td><td>" + field + "</td></tr>";
  }
  return h;
}

std::string WindingsFieldset(const PageView& v) {
  const bool en = v.english;
  std::string h = "<fieldset><legend>" +
                  Say(en, {"Обмотки (необязательно)", "Windings (optional)"}) +
                  "</legend><table class=\"params\">";
  for (const run::InputName& n : run::kVoltageNames) {
    const std::string label = std::string(n.name) + " (" + (en ? "V" : "В") + ")";
    h += "<tr><td><label" + Attr("for", n.name) + ">" +
         HtmlEscaped(en ? label
                        : (n.name == "U1" ? "Напряжение первичной обмотки "
                                          : "Напряжение вторичной обмотки ") +
                              label) +
         "</label></td><td>" + NumberInput(v.form, n.name, label) + "</td></tr>";
  }
  h += TextSettingRows(v) + "</table><label for=\"require\">" +
       Say(en, {"Требования (тщательный поиск), по одному в строке: kpd>=0.8, t_built<=50",
                "Requirements (thorough search), one a line: kpd>=0.8, t_built<=50"}) +
       "</label><textarea name=\"require\" id=\"require\" rows=\"2\">" +
       HtmlEscaped(v.form.Value("require")) + "</textarea></fieldset>";
  return h;
}

std::string VaryFieldset(const PageView& v) {
  const bool en = v.english;
  const Form& f = v.form;
  std::string select = "<select name=\"sweep_name\" id=\"sweep_name\">";
  for (int k = 0; k < run::kCommandLineInputCount; ++k) {
    const std::string_view name = run::InputNameOf(k).name;
    select += "<option" + Attr("value", name) + (f.Value("sweep_name") == name ? " selected" : "") +
              ">" + HtmlEscaped(name) + "</option>";
  }
  select += "</select>";
  return "<fieldset><legend>" + Say(en, {"Серия расчётов", "Sweep or front"}) +
         "</legend><div class=\"row\">" +
         Check(f, "radio", "vary", "none", Say(en, {"один расчёт", "one design"})) +
         "</div><div class=\"row\">" +
         Check(f, "radio", "vary", "sweep", Say(en, {"перебор", "sweep"})) + select +
         "<input type=\"text\" name=\"sweep_values\" id=\"sweep_values\" class=\"wide\"" +
         Attr("value", f.Value("sweep_values")) + Attr("title", "FROM:TO:COUNT | V1,V2,...") +
         "></div><div class=\"row\">" +
         Check(f, "radio", "vary", "front", Say(en, {"фронт компромиссов", "trade-off front"})) +
         "<input type=\"text\" name=\"pareto\" id=\"pareto\" class=\"wide\"" +
         Attr("value", f.Value("pareto")) + Attr("title", "NAME[:COUNT]") +
         "></div><p class=\"hint\">" +
         Say(en, {"Перебор: ОТ:ДО:ЧИСЛО или З1,З2,…; фронт: ИМЯ[:ЧИСЛО], тщательным поиском. Не "
                  "более 10 000 расчётов.",
                  "Sweep: FROM:TO:COUNT or V1,V2,...; front: NAME[:COUNT], by the thorough search. "
                  "At most 10,000 designs."}) +
         "</p></fieldset>";
}

std::string FileFieldset(const PageView& v) {
  const bool en = v.english;
  return "<fieldset><legend>" + Say(en, {"Файл данных", "Data file"}) +
         "</legend><div class=\"row\"><label for=\"name\">" + Say(en, {"Имя", "name"}) +
         "</label><input type=\"text\" name=\"name\" id=\"name\" class=\"wide\"" +
         Attr("value", v.form.Value("name")) +
         "></div><div class=\"row\"><input type=\"file\" name=\"datafile\" id=\"datafile\">" +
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

// A report's value line "label= 1.2345678[unit]" as a row of a table.
struct ReportRow {
  std::string label;
  std::string symbol;
  std::string value;
  std::string unit;
};

std::string EnglishUnit(const std::string& unit) {
  static const std::pair<std::string_view, std::string_view> kUnits[] = {{"Тл", "T"},
                                                                         {"А/мм2", "A/mm²"},
                                                                         {"град С", "°C"},
                                                                         {"кг/В*А", "kg/(V·A)"},
                                                                         {"дм3/В*А", "dm³/(V·A)"},
                                                                         {"м", "m"},
                                                                         {"м2", "m²"},
                                                                         {"%", "%"},
                                                                         {"Вт", "W"},
                                                                         {"кг", "kg"},
                                                                         {"В", "V"},
                                                                         {"А", "A"},
                                                                         {"мм", "mm"},
                                                                         {"Ом", "Ω"}};
  for (const auto& [ru, en] : kUnits) {
    if (unit == ru) return std::string(en);
  }
  return unit;
}

// The lines of a report in code page 866 with CR LF: value lines as rows, the others as text.
struct ReportPart {
  std::vector<std::string> headings;
  std::vector<ReportRow> rows;
  std::vector<std::string> warnings;  // "Внимание! ..." and the lines that go with it
};

ReportPart SplitReport(std::string_view cp866) {
  ReportPart part;
  const std::string text = Cp866ToUtf8(cp866);
  std::size_t from = 0;
  bool warning = false;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    const std::size_t equals = line.find('=');
    if (line.starts_with("Внимание!")) warning = true;
    if (warning || equals == std::string::npos) {
      const std::size_t first = line.find_first_not_of(' ');
      (warning ? part.warnings : part.headings).push_back(line.substr(first));
      continue;
    }
    ReportRow row;
    row.label = line.substr(0, equals);
    while (!row.label.empty() && row.label.back() == ' ') row.label.pop_back();
    const std::size_t space = row.label.find_last_of(' ');
    row.symbol = space == std::string::npos ? row.label : row.label.substr(space + 1);
    std::string rest = line.substr(equals + 1);
    const std::size_t bracket = rest.find('[');
    if (bracket != std::string::npos) {
      row.unit = rest.substr(bracket + 1, rest.find(']', bracket) - bracket - 1);
      rest.resize(bracket);
    }
    rest.erase(0, rest.find_first_not_of(' '));
    row.value = rest;
    part.rows.push_back(std::move(row));
  }
  return part;
}

std::string ReportTable(bool en, const ReportPart& part, std::string_view id) {
  std::string h = "<table class=\"figures\"" + Attr("id", id) + ">";
  if (!part.headings.empty()) {
    std::string caption;
    for (const std::string& line : part.headings) caption += (caption.empty() ? "" : " ") + line;
    h += "<caption>" + HtmlEscaped(caption) + "</caption>";
  }
  for (const ReportRow& r : part.rows) {
    h += "<tr" + Attr("data-name", r.symbol) + "><th>" + HtmlEscaped(en ? r.symbol : r.label) +
         "</th><td class=\"value\">" + HtmlEscaped(r.value) + "</td><td class=\"unit\">" +
         HtmlEscaped(en ? EnglishUnit(r.unit) : r.unit) + "</td></tr>";
  }
  return h + "</table>";
}

std::string Warnings(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  std::string h = "<div class=\"warning\">";
  for (const std::string& line : lines) h += "<p>" + HtmlEscaped(line) + "</p>";
  return h + "</div>";
}

std::string StopHtml(bool en, const ShownDesign& d) {
  std::string h = "<div class=\"stopped\" id=\"stopped\"><p><strong>" +
                  Say(en, {"Расчёт остановлен: ошибка ", "The design stopped: run-time error "}) +
                  std::to_string(d.stop) + "</strong></p>";
  if (!en) {
    const std::string_view meaning = RussianStopMeaning(d.stop);
    if (!meaning.empty()) h += "<p>" + HtmlEscaped(Cp866ToUtf8(meaning)) + "</p>";
  }
  return h + "<p>" + HtmlEscaped(d.stopLine) + "</p></div>";
}

std::string OneDesign(bool en, const ShownDesign& d) {
  if (d.stop != 0) return StopHtml(en, d);
  std::string h;
  ReportPart report = SplitReport(d.reportCp866);
  std::vector<std::string> warnings;
  for (const std::string& w : d.warningsCp866) warnings.push_back(Cp866ToUtf8(w));
  h += ReportTable(en, report, "design") + Warnings(warnings);
  if (!d.windingsCp866.empty()) {
    const ReportPart windings = SplitReport(d.windingsCp866);
    h += ReportTable(en, windings, "windings") + Warnings(windings.warnings);
  }
  return h;
}

std::string FieldOf(const ShownDesign& d, std::string_view name) {
  for (std::size_t k = 0; k < d.fieldNames.size(); ++k) {
    if (d.fieldNames[k] == name) return d.fieldTexts[k];
  }
  return "";
}

std::string DesignsTable(const RunAnswer& a) {
  std::vector<std::string> columns = {"type", "criterion"};
  for (int k = 0; k < run::kCommandLineInputCount; ++k) {
    const std::string name(run::InputNameOf(k).name);
    // The swept names are those whose value differs between rows.
    for (const ShownDesign& d : a.shown) {
      if (FieldOf(d, name) != FieldOf(a.shown.front(), name)) {
        columns.push_back(name);
        break;
      }
    }
  }
  for (const char* name : {"front", "stop",    "b",         "j",    "x",
                           "y",     "z",       "t",         "obj",  "kpd",
                           "gk",    "gc",      "N1",        "N2",   "wire1",
                           "wire2", "t_built", "kpd_built", "fits", "constraints_met",
                           "notes"}) {
    if (std::any_of(a.shown.begin(), a.shown.end(),
                    [name](const ShownDesign& d) { return !FieldOf(d, name).empty(); })) {
      columns.push_back(name);
    }
  }
  std::string h = "<div class=\"scroll\"><table class=\"designs\" id=\"designs\"><tr>";
  for (const std::string& c : columns) h += "<th>" + HtmlEscaped(c) + "</th>";
  h += "</tr>";
  for (const ShownDesign& d : a.shown) {
    h += d.stop != 0 ? "<tr class=\"stopped\">" : "<tr>";
    for (const std::string& c : columns) h += "<td>" + HtmlEscaped(FieldOf(d, c)) + "</td>";
    h += "</tr>";
  }
  return h + "</table></div>";
}

// The chart without its XML declaration, to stand inside the page.
std::string InlineSvg(const std::string& svg) {
  const std::size_t start = svg.find("<svg");
  return start == std::string::npos ? "" : svg.substr(start);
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
  if (const RunAnswer* a = v.answer) {
    h += "<h2>" + Say(en, {"Результат", "Result"}) + "</h2>";
    if (!a->chart.empty())
      h += "<div class=\"chart\" id=\"chart\">" + InlineSvg(a->chart) + "</div>";
    if (a->shown.size() == 1 && a->chart.empty()) {
      h += OneDesign(en, a->shown.front());
    } else if (!a->shown.empty()) {
      h += DesignsTable(*a);
      if (a->designs > static_cast<long long>(a->shown.size())) {
        h += "<p class=\"hint\">" + std::to_string(a->shown.size()) + " / " +
             std::to_string(a->designs) +
             Say(en, {" — остальные в файлах для скачивания", " shown; the downloads hold all"}) +
             "</p>";
      }
    }
    if (!a->notes.empty()) {
      h += "<ul class=\"notes\" id=\"notes\">";
      for (const std::string& n : a->notes) h += "<li>" + HtmlEscaped(n) + "</li>";
      h += "</ul>";
    }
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
         "</nav></header><main>" + FormHtml(v) + ResultsHtml(v) + "</main></body></html>\n";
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
form.inputs { flex: 0 1 560px; }
section.results { flex: 1 1 520px; min-width: 0; background: white; border: 1px solid #d5d9e0; border-radius: 6px; padding: 12px 16px; }
fieldset { background: white; border: 1px solid #d5d9e0; border-radius: 6px; margin: 0 0 10px 0; padding: 6px 12px 10px; }
legend { font-weight: 600; color: #23395d; padding: 0 4px; }
table.params, table.box { border-collapse: collapse; width: 100%; }
table.params td, table.box td, table.box th { padding: 2px 4px; vertical-align: middle; }
table.box th { font-weight: normal; color: #555; text-align: left; }
table.params td:first-child { width: 72%; }
input.number { width: 8em; font-family: "DejaVu Sans Mono", monospace; padding: 2px 4px; }
input.wide { width: 14em; margin-left: 6px; padding: 2px 4px; }
textarea { width: 100%; box-sizing: border-box; font-family: "DejaVu Sans Mono", monospace; }
.row { margin: 4px 0; display: flex; flex-wrap: wrap; align-items: center; gap: 4px 10px; }
.what { display: inline-block; width: 6.5em; color: #555; }
.choice { white-space: nowrap; }
.unit { color: #555; white-space: nowrap; }
.hint { color: #666; font-size: 12px; margin: 6px 0 0; }
.actions { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin: 4px 0 20px; }
.downloads { display: flex; flex-wrap: wrap; gap: 4px; align-items: center; margin-left: 10px; color: #555; }
button { padding: 4px 10px; border: 1px solid #9aa5b5; border-radius: 4px; background: #eef1f5; cursor: pointer; }
button.primary { background: #23395d; color: white; border-color: #23395d; font-size: 15px; padding: 6px 18px; }
h2 { font-size: 17px; margin: 4px 0 10px; color: #23395d; }
table.figures { border-collapse: collapse; margin: 0 0 14px; min-width: 60%; }
table.figures caption { text-align: left; font-weight: 600; padding: 4px 0; }
table.figures th { text-align: left; font-weight: normal; padding: 2px 12px 2px 0; border-bottom: 1px solid #eceef2; }
table.figures td { padding: 2px 6px; border-bottom: 1px solid #eceef2; }
td.value { text-align: right; font-family: "DejaVu Sans Mono", monospace; }
.scroll { overflow-x: auto; max-height: 520px; overflow-y: auto; }
table.designs { border-collapse: collapse; font-size: 12px; }
table.designs th, table.designs td { border: 1px solid #dde1e7; padding: 2px 5px; text-align: right; white-space: nowrap; }
table.designs th { background: #eef1f5; position: sticky; top: 0; }
tr.stopped td { color: #a00; }
.error { background: #fdecea; border: 1px solid #e0a199; color: #8a1f11; padding: 8px 12px; border-radius: 4px; margin-bottom: 10px; }
.warning { background: #fff6e0; border: 1px solid #e8c979; padding: 4px 12px; border-radius: 4px; margin-bottom: 12px; }
.warning p { margin: 4px 0; }
.stopped p { margin: 4px 0; }
div.stopped { background: #fdecea; border: 1px solid #e0a199; padding: 6px 12px; border-radius: 4px; }
.notice { color: #23592d; }
.chart svg { max-width: 100%; height: auto; }
ul.notes { color: #555; font-size: 12px; }
)";
}

}  // namespace trafo::web
