#include "io/core_report.h"

#include <string_view>
#include <utility>

#include "io/report_lines.h"
#include "text/cp866.h"
#include "text/escaped.h"
#include "text/text_out.h"

namespace trafo {

std::string CoreReport(const CatalogueCore& core, const OuterSizes& outer, double massBuilt,
                       bool holds, const std::string& failure) {
  TextOut text = TextOutToString();
  WriteLine(text, "              Магнитопровод из каталога"_cp866);
  WriteLine(text, std::string("Магнитопровод "_cp866) + PrintableAscii(core.name));
  const CoreSizes& s = core.sizes;
  if (s.type == TransformerType::kShell) {
    WriteValueLine(text, "Ширина среднего стержня a="_cp866, s.tongue, "[мм]"_cp866);
    WriteValueLine(text, "Толщина набора="_cp866, s.stack, "[мм]"_cp866);
    WriteValueLine(text, "Ширина окна="_cp866, s.windowWidth, "[мм]"_cp866);
    WriteValueLine(text, "Высота окна="_cp866, s.windowHeight, "[мм]"_cp866);
    WriteValueLine(text, "Габарит: длина="_cp866, outer.length, "[мм]"_cp866);
    WriteValueLine(text, "Габарит: высота="_cp866, outer.height, "[мм]"_cp866);
    WriteValueLine(text, "Габарит: толщина="_cp866, outer.depth, "[мм]"_cp866);
  } else {
    WriteValueLine(text, "Наружный диаметр кольца="_cp866, s.outer, "[мм]"_cp866);
    WriteValueLine(text, "Внутренний диаметр кольца="_cp866, s.inner, "[мм]"_cp866);
    WriteValueLine(text, "Высота кольца="_cp866, s.height, "[мм]"_cp866);
    WriteValueLine(text, "С обмотками: наружный диаметр="_cp866, outer.outer, "[мм]"_cp866);
    WriteValueLine(text, "С обмотками: внутренний диаметр="_cp866, outer.inner, "[мм]"_cp866);
    WriteValueLine(text, "С обмотками: высота="_cp866, outer.woundHeight, "[мм]"_cp866);
  }
  WriteValueLine(text, "Масса с обмотками из провода="_cp866, massBuilt, "[кг]"_cp866);
  if (!holds) {
    WriteLine(text,
              std::string("Внимание! Магнитопровод не подходит: "_cp866) + PrintableAscii(failure));
  }
  return std::move(text.buffer);
}

}  // namespace trafo
