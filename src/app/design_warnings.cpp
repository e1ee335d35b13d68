#include "app/design_warnings.h"

#include <string>
#include <string_view>

#include "text/cp866.h"
#include "text/number_text.h"

namespace trafo {
namespace {

// What each design variable is called in the prompts of its search range.
constexpr std::string_view kVariableTexts[kDesignVariables] = {
    "диапозона поиска оптимальной индукции b="_cp866,
    "диапозона поиска оптимальной плотности тока j="_cp866,
    "диапозона поиска относительного размера x="_cp866,
    "диапозона поиска относительного размера y="_cp866,
    "диапозона поиска относительного размера z="_cp866,
};

// A value as the report writes it.
std::string Value(Real value) {
  return FormatFixed(value, 10, 7);
}

}  // namespace

void WarnAboutDesign(Console& con, const Problem& problem, const Design& design) {
  const DesignSummary& summary = design.summary;
  if (!summary.tMet) {
    ConsoleWriteLine(con, "Внимание! Заданный перегрев не выдержан:"_cp866);
    ConsoleWriteLine(con, std::string("  заданный перегрев t="_cp866) +
                              Value(problem.params.t_max) + std::string("[град С]"_cp866));
    ConsoleWriteLine(con, std::string("  перегрев расчета  t="_cp866) + Value(design.q.t) +
                              std::string("[град С]"_cp866));
  }

  if (summary.fExtrapolated) {
    ConsoleWriteLine(con, "Внимание! Рабочая частота лежит вне диапазона от Fн до Fв:"_cp866);
    ConsoleWriteLine(con, std::string("  рабочая частота F="_cp866) + Value(problem.params.F) +
                              std::string("[Гц]"_cp866));
    ConsoleWriteLine(con, "  частотный коэффициент потерь найден экстраполяцией."_cp866);
  }

  if (!OnAnyBound(summary)) return;
  ConsoleWriteLine(con, "Внимание! Найденный вариант лежит на границе диапозонов поиска:"_cp866);
  for (int k = 0; k < kDesignVariables; ++k) {
    if (!summary.onLo[k] && !summary.onHi[k]) continue;
    const std::string_view side =
        summary.onLo[k] ? "  левая граница "_cp866 : "  правая граница "_cp866;
    ConsoleWriteLine(con,
                     std::string(side) + std::string(kVariableTexts[k]) + Value(design.point[k]));
  }
  ConsoleWriteLine(con, "Расширьте диапозоны поиска и повторите расчет."_cp866);
}

}  // namespace trafo
