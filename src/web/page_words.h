// The page's own words in its two languages: a label, a unit and a one-line hint for each field
// of the form, the units as a reader writes them ("см²", "kg/(V·A)"), the report's headings and
// warnings in English. The dialogue keeps its prompts as they are; the page names its fields here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace trafo::web {

struct Words {
  std::string_view ru;
  std::string_view en;
};

inline std::string Say(bool english, Words w) {
  return std::string(english ? w.en : w.ru);
}

// A field of the form: the label (nominative), the unit (empty for a pure number) and a hint.
struct FieldWords {
  std::string_view name;  // the field's name in the form: Ko ... F, b ... z for a bound's row,
                          // U1, U2, a text setting, a build allowance, a choice
  Words label;
  Words unit;
  Words hint;
};

// The words of the field `name`, or nullptr where the page has none.
const FieldWords* FindFieldWords(std::string_view name);

// The rows of the page's table of secondaries: winding 2 (its voltage the field U2) to winding
// kWindingRows + 1, each row the fields Uk (volts), Ik (amperes) and loadk.
inline constexpr int kWindingRows = 4;

// What a row's winding feeds, as its select offers it: ac (the empty value, the first choice),
// 2x (a centre-tapped ac winding), bridge, centre-tap (rectifiers into a smoothing capacitor).
std::span<const std::pair<std::string_view, Words>> WindingLoadChoices();

// A search method as the page names it ("как trafo"), or its own name where the page has none.
Words SearchWords(std::string_view method);

// A unit as the page shows it, from the form a report or a table writes it in ("А/мм2",
// "кг/В*А", "A/mm²", "W"): Russian or English, typeset; a unit the page does not know, as given.
std::string PageUnit(bool english, std::string_view unit);

// A line of the report (UTF-8), its headings and warnings, in English; a line the page does not
// know is given back as it is.
std::string EnglishReportLine(std::string_view line);

// A message of the engine's readers (English, naming the field as the page gave it) in Russian:
// its known phrases translated, the names and values it quotes kept.
std::string RussianMessage(std::string_view message);

// A chart (SVG, its words in English as trafo-batch draws it) with the words of its texts and
// tooltips in Russian, for the Russian page: titles, axes, legends and notes; its marks, places
// and numbers unchanged. Words it does not know stay as they are.
std::string RussianChart(std::string_view svg);

// A note of the run (as trafo-batch writes it on standard error) in Russian, for the Russian page:
// its known phrases translated, names, numbers and the stops' own words as they are.
std::string RussianNote(std::string_view note);

// What a report's symbol is called in English ("Specific mass Ves"), from the report's own
// symbols that no field is named by; empty for the others.
std::string_view EnglishReportSymbol(std::string_view symbol);

}  // namespace trafo::web
