#include "web/page_results.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <vector>

#include "io/stop_meaning.h"
#include "model/figures.h"
#include "model/winding_list.h"
#include "run/input_names.h"
#include "text/cp866.h"
#include "text/number_text.h"
#include "web/page.h"
#include "web/page_words.h"

namespace trafo::web {
namespace {

std::string LabelOf(bool en, std::string_view name) {
  const FieldWords* words = FindFieldWords(name);
  return words == nullptr ? std::string(name) : Say(en, words->label);
}

// A number rounded for reading: five significant digits.
std::string Readable(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", value);
  return text;
}

std::string FieldOf(const ShownDesign& d, std::string_view name) {
  for (std::size_t k = 0; k < d.fieldNames.size(); ++k) {
    if (d.fieldNames[k] == name) return d.fieldTexts[k];
  }
  return "";
}

// The figure that a report's symbol stands for: by its name, or by the symbol that ends its label
// in the winding report ("dw1=" of wire1_d).
const Figure* FigureOfSymbol(std::string_view symbol) {
  for (const Figure& figure : Figures(kMostSecondaries)) {
    if (figure.name == symbol) return &figure;
    std::string_view label = figure.label;
    if (label.ends_with('=')) label.remove_suffix(1);
    const std::size_t space = label.find_last_of(' ');
    if (!label.empty() && label.substr(space == std::string_view::npos ? 0 : space + 1) == symbol)
      return &figure;
  }
  return nullptr;
}

// A report's value line "label= 1.2345678[unit]" as a row of a table.
struct ReportRow {
  bool heading = false;  // a block's heading within the rows ("Обмотка 3"), its label alone
  std::string label;
  std::string symbol;
  std::string value;
  std::string unit;
};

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
    const std::size_t first = line.find_first_not_of(' ');
    if (!warning && std::string_view(line).substr(first).starts_with("Обмотка ")) {
      part.rows.push_back({true, line.substr(first), "", "", ""});
      continue;
    }
    if (warning || equals == std::string::npos) {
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

// A report row's value for reading: the design's exact field where the row shows one (in per
// cent where the report does), else the report's digits, each rounded to five digits.
std::string RowValue(const ShownDesign& d, const ReportRow& r) {
  std::string field;
  if (r.symbol == "Ves" || r.symbol == "Vmin") {
    field = FieldOf(d, "obj");
  } else if (const Figure* figure = FigureOfSymbol(r.symbol)) {
    field = FieldOf(d, figure->name);
  }
  const std::optional<double> exact = ParseNumberText(field);
  const std::optional<double> shown = ParseNumberText(r.value);
  if (!exact && !shown) return r.value;
  return Readable(exact ? *exact * (r.unit == "%" ? 100 : 1) : *shown);
}

// A report row's unit on the page: the report's, typeset; in English the figure's own where it
// has one, so that a unit the page's table lacks is not shown in Russian.
std::string RowUnit(bool en, const ReportRow& r) {
  const Figure* figure = en ? FigureOfSymbol(r.symbol) : nullptr;
  if (figure != nullptr && !figure->percent && !figure->unit.empty() && r.unit != "%")
    return PageUnit(true, figure->unit);
  return PageUnit(en, r.unit);
}

std::string ReportTable(bool en, const ShownDesign& d, const ReportPart& part,
                        std::string_view id) {
  std::string h = "<table class=\"figures\"" + Attr("id", id) + ">";
  if (!part.headings.empty()) {
    std::string caption;
    for (const std::string& line : part.headings) {
      caption += (caption.empty() ? "" : " ") + (en ? EnglishReportLine(line) : line);
    }
    h += "<caption>" + HtmlEscaped(caption) + "</caption>";
  }
  h += "<tr><th>" + Say(en, {"Величина", "Quantity"}) + "</th><th class=\"value\">" +
       Say(en, {"Значение", "Value"}) + "</th><th>" + Say(en, {"Единица", "Unit"}) + "</th></tr>";
  for (const ReportRow& r : part.rows) {
    if (r.heading) {
      h += "<tr class=\"block\"><th colspan=\"3\">" +
           HtmlEscaped(en ? EnglishReportLine(r.label) : r.label) + "</th></tr>";
      continue;
    }
    std::string label = r.label;
    if (en) {
      const Figure* figure = FigureOfSymbol(r.symbol);
      const std::string_view own = EnglishReportSymbol(r.symbol);
      label = !own.empty()        ? std::string(own)
              : figure != nullptr ? std::string(figure->caption) + " " + r.symbol
                                  : r.symbol;
      // A caption that ends in its symbol already ("Induction b"), or is it ("Regulation"),
      // keeps it once.
      const bool alone = figure != nullptr && figure->name == r.symbol &&
                         figure->caption.find(' ') == std::string_view::npos;
      if (alone ||
          (figure != nullptr && std::string_view(figure->caption).ends_with(" " + r.symbol))) {
        label = figure->caption;
      }
    }
    h += "<tr" + Attr("data-name", r.symbol) + "><th>" + HtmlEscaped(label) +
         "</th><td class=\"value\"" + Attr("title", r.value) + ">" + HtmlEscaped(RowValue(d, r)) +
         "</td><td class=\"unit\">" + HtmlEscaped(RowUnit(en, r)) + "</td></tr>";
  }
  return h + "</table>";
}

std::string Warnings(bool en, const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  std::string h = "<div class=\"warning\">";
  for (const std::string& line : lines) {
    h += "<p>" + HtmlEscaped(en ? EnglishReportLine(line) : line) + "</p>";
  }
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
  h += ReportTable(en, d, report, "design") + Warnings(en, warnings);
  if (!d.windingsCp866.empty()) {
    const ReportPart windings = SplitReport(d.windingsCp866);
    h += ReportTable(en, d, windings, "windings") + Warnings(en, windings.warnings);
  }
  return h;
}

// A column of the designs' table: the field, its unit and whether it shows a fraction in per
// cent.
struct Column {
  std::string name;
  std::string head;  // the symbol, or the page's word for a field of words
  std::string unit;
  std::string caption;
  bool percent = false;
};

Column ColumnOf(bool en, const std::string& name) {
  Column c{name, name, "", name, false};
  if (const std::optional<int> input = run::FindInput(name)) {
    c.unit = PageUnit(en, run::InputNameOf(*input).unit);
    c.caption = LabelOf(en, name.size() > 3 && name[1] == '_' ? name.substr(0, 1) : name);
  } else if (const Figure* figure = FindFigure(name)) {
    c.percent = figure->percent;
    c.unit = figure->percent ? "%" : PageUnit(en, figure->unit);
    c.caption = std::string(figure->caption);
  }
  static constexpr std::pair<std::string_view, Words> kNames[] = {
      {"type", {"тип", "type"}},       {"criterion", {"минимум", "criterion"}},
      {"front", {"фронт", "front"}},   {"stop", {"ошибка", "stop"}},
      {"core", {"сердечник", "core"}}, {"notes", {"примечания", "notes"}}};
  for (const auto& [field, words] : kNames) {
    if (field == name) c.caption = c.head = Say(en, words);
  }
  return c;
}

// A cell of the designs' table: numbers rounded for reading, the words of the page for a type, a
// criterion and a truth value.
std::string CellText(bool en, const Column& c, const std::string& text) {
  static constexpr std::pair<std::string_view, Words> kValues[] = {
      {"shell", {"броневой", "shell"}}, {"toroid", {"тороидальный", "toroid"}},
      {"mass", {"массы", "mass"}},      {"volume", {"объёма", "volume"}},
      {"true", {"да", "yes"}},          {"false", {"нет", "no"}}};
  for (const auto& [value, words] : kValues) {
    if (value == text) return Say(en, words);
  }
  if (c.name == "core_fails" || c.name == "notes") return en ? text : RussianNote(text);
  if (c.name == "core" || c.name.starts_with("wire") || c.name == "front") return text;
  const std::optional<double> number = ParseNumberText(text);
  return number ? Readable(*number * (c.percent ? 100 : 1)) : text;
}

std::string DesignsTable(bool en, const RunAnswer& a) {
  std::vector<std::string> names = {"type", "criterion"};
  for (int k = 0; k < run::kCommandLineInputCount; ++k) {
    const std::string name(run::InputNameOf(k).name);
    // The swept names are those whose value differs between rows.
    for (const ShownDesign& d : a.shown) {
      if (FieldOf(d, name) != FieldOf(a.shown.front(), name)) {
        names.push_back(name);
        break;
      }
    }
  }
  for (const char* name : {"core",       "front", "stop",       "b",          "j",
                           "x",          "y",     "z",          "t",          "obj",
                           "kpd",        "gk",    "gc",         "mass_built", "N1",
                           "N2",         "wire1", "wire2",      "t_built",    "kpd_built",
                           "regulation", "fits",  "core_holds", "core_fails", "constraints_met",
                           "notes"}) {
    if (std::any_of(a.shown.begin(), a.shown.end(),
                    [name](const ShownDesign& d) { return !FieldOf(d, name).empty(); })) {
      names.push_back(name);
    }
  }
  // The turns and wire of each further secondary, and the worst regulation of them all, before
  // the notes, where a design has them.
  const auto given = [&a](const std::string& name) {
    return std::any_of(a.shown.begin(), a.shown.end(),
                       [&name](const ShownDesign& d) { return !FieldOf(d, name).empty(); });
  };
  const bool noted = names.back() == "notes";
  for (int k = 3; k <= kMostSecondaries + 1 && given("N" + std::to_string(k)); ++k) {
    const std::string n = std::to_string(k);
    names.insert(names.end() - (noted ? 1 : 0), {"N" + n, "wire" + n});
  }
  if (given("regulation_worst")) names.insert(names.end() - (noted ? 1 : 0), "regulation_worst");
  std::vector<Column> columns;
  for (const std::string& name : names) columns.push_back(ColumnOf(en, name));
  std::string h = "<div class=\"scroll\"><table class=\"designs\" id=\"designs\"><tr>";
  for (const Column& c : columns) {
    h += "<th" + Attr("data-name", c.name) + Attr("title", c.caption) + ">" + HtmlEscaped(c.head) +
         (c.unit.empty() ? "" : "<br><span class=\"unit\">" + HtmlEscaped(c.unit) + "</span>") +
         "</th>";
  }
  h += "</tr>";
  for (const ShownDesign& d : a.shown) {
    h += d.stop != 0 ? "<tr class=\"stopped\">" : "<tr>";
    for (const Column& c : columns) {
      const std::string exact = FieldOf(d, c.name);
      const std::string shown = CellText(en, c, exact);
      h += "<td" + (shown != exact ? Attr("title", exact) : std::string()) + ">" +
           HtmlEscaped(shown) + "</td>";
    }
    h += "</tr>";
  }
  return h + "</table></div>";
}

// The chart without its XML declaration, to stand inside the page.
std::string InlineSvg(const std::string& svg) {
  const std::size_t start = svg.find("<svg");
  return start == std::string::npos ? "" : svg.substr(start);
}

}  // namespace

std::string AnswerHtml(bool en, const RunAnswer& a) {
  std::string h;
  h += "<h2>" + Say(en, {"Результат", "Result"}) + "</h2>";
  if (!a.chart.empty())
    h += "<div class=\"chart\" id=\"chart\">" +
         (en ? InlineSvg(a.chart) : RussianChart(InlineSvg(a.chart))) + "</div>";
  if (a.shown.size() == 1 && a.chart.empty()) {
    h += OneDesign(en, a.shown.front());
  } else if (!a.shown.empty()) {
    h += DesignsTable(en, a);
    if (a.designs > static_cast<long long>(a.shown.size())) {
      h += "<p class=\"hint\">" + std::to_string(a.shown.size()) + " / " +
           std::to_string(a.designs) +
           Say(en, {" — остальные в файлах для скачивания", " shown; the downloads hold all"}) +
           "</p>";
    }
  }
  if (!a.notes.empty()) {
    h += "<ul class=\"notes\" id=\"notes\">";
    for (const std::string& n : a.notes) {
      h += "<li>" + HtmlEscaped(en ? n : RussianNote(n)) + "</li>";
    }
    h += "</ul>";
  }
  return h;
}

}  // namespace trafo::web
