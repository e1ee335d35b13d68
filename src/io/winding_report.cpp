#include "io/winding_report.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/report_lines.h"
#include "model/figures.h"
#include "text/cp866.h"
#include "text/text_out.h"

namespace trafo {

namespace {

// The lines of the figures of one winding block, in the report's order.
void WriteFigureLines(TextOut& text, std::span<const Figure> figures, const FigureSource& source) {
  std::vector<const Figure*> lines;
  for (const Figure& figure : figures) {
    if (figure.reportLine > 0) lines.push_back(&figure);
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Figure* a, const Figure* b) { return a->reportLine < b->reportLine; });
  for (const Figure* figure : lines) {
    const FigureValue value = ReadFigure(*figure, source);
    if (value.kind == FigureValue::Kind::kMissing) continue;  // hole_left of a shell-type core
    const std::string label = Utf8ToCp866(figure->label);
    if (value.kind == FigureValue::Kind::kInteger) {
      WriteCountLine(text, label, static_cast<double>(value.integer));
    } else {
      const Real number = value.number;
      const bool percent = figure->reportUnit == "[%]";
      WriteValueLine(text, label, percent ? number * 100 : number, Utf8ToCp866(figure->reportUnit));
    }
  }
}

}  // namespace

std::string WindingReport(const Windings& w) {
  TextOut text = TextOutToString();
  WriteLine(text, "              Намоточные данные"_cp866);
  WindingList asked{w.U1.value, {}};
  for (const Secondary& s : w.secondaries) asked.secondaries.push_back(s.asked);
  FigureSource source;
  source.windings = &w;
  source.voltages = &asked;
  const std::size_t n = w.secondaries.size();
  const std::span<const Figure> all = Figures(n);
  WriteFigureLines(text, all.first(Figures().size()), source);
  // Each further secondary in a block of its own.
  const std::size_t block = n > 1 ? (all.size() - Figures().size()) / (n - 1) : 0;
  for (std::size_t k = 1; k < n; ++k) {
    WriteLine(text, Utf8ToCp866("              Обмотка " + std::to_string(k + 2)));
    WriteFigureLines(text, all.subspan(Figures().size() + (k - 1) * block, block), source);
  }
  if (n > 1) {
    WriteValueLine(text, Utf8ToCp866("Наибольшее изменение напряжения под нагрузкой regulation_worst="),
                   w.regulation_worst * 100, "[%]");
  }
  if (!w.magnetised) {
    WriteLine(text,
              "Кривая намагничивания материала не задана: ток холостого хода и бросок тока не "
              "рассчитаны."_cp866);
  }
  if (!w.t_built_met) {
    WriteLine(text, "Внимание! С обмотками из провода заданный перегрев не выдержан."_cp866);
  }
  if (!w.fits) {
    WriteLine(text, "Внимание! Обмотки из провода не помещаются в окно."_cp866);
  }
  if (!w.U2_met) {
    WriteLine(text,
              "Внимание! Напряжение вторичной обмотки под нагрузкой отличается от заданного больше "
              "чем на 10 %."_cp866);
  }
  return std::move(text.buffer);
}

}  // namespace trafo
