#include "io/design_warnings.h"

#include <string>
#include <string_view>
#include <utility>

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

std::vector<std::string> DesignWarnings(const Problem& problem, const Design& design) {
  const DesignSummary& summary = design.summary;
  std::vector<std::string> lines;
  const auto say = [&lines](std::string_view line) { lines.emplace_back(line); };
  if (!summary.tMet) {
    say("Внимание! Заданный перегрев не выдержан:"_cp866);
    say(std::string("  заданный перегрев t="_cp866) + Value(problem.params.t_max) +
        std::string("[град С]"_cp866));
    say(std::string("  перегрев расчета  t="_cp866) + Value(design.q.t) +
        std::string("[град С]"_cp866));
  }

  if (summary.fExtrapolated) {
    say("Внимание! Рабочая частота лежит вне диапазона от Fн до Fв:"_cp866);
    say(std::string("  рабочая частота F="_cp866) + Value(problem.params.F) +
        std::string("[Гц]"_cp866));
    say("  частотный коэффициент потерь найден экстраполяцией."_cp866);
  }

  if (!OnAnyBound(summary)) return lines;
  say("Внимание! Найденный вариант лежит на границе диапозонов поиска:"_cp866);
  for (int k = 0; k < kDesignVariables; ++k) {
    if (!summary.onLo[k] && !summary.onHi[k]) continue;
    const std::string_view side =
        summary.onLo[k] ? "  левая граница "_cp866 : "  правая граница "_cp866;
    say(std::string(side) + std::string(kVariableTexts[k]) + Value(design.point[k]));
  }
  say("Расширьте диапозоны поиска и повторите расчет."_cp866);
  return lines;
}

}  // namespace trafo
