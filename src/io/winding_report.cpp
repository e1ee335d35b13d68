#include "io/winding_report.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "io/report_lines.h"
#include "model/figures.h"
#include "text/cp866.h"
#include "text/text_out.h"

namespace trafo {

std::string WindingReport(const Windings& w) {
  TextOut text = TextOutToString();
  WriteLine(text, "              Намоточные данные"_cp866);
  FigureSource source;
  source.windings = &w;
  source.voltages = std::array<double, 2>{w.U1.value, w.U2.value};
  std::vector<const Figure*> lines;
  for (const Figure& figure : Figures()) {
    if (figure.reportLine > 0) lines.push_back(&figure);
  }
  std::sort(lines.begin(), lines.end(),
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
