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
  const Real t = design.q.t;
  const Real tMax = problem.params.t_max;
  if (t > tMax) {
    ConsoleWriteLine(con, "Внимание! Заданный перегрев не выдержан:"_cp866);
    ConsoleWriteLine(con, std::string("  заданный перегрев t="_cp866) + Value(tMax) +
                              std::string("[град С]"_cp866));
    ConsoleWriteLine(con, std::string("  перегрев расчета  t="_cp866) + Value(t) +
                              std::string("[град С]"_cp866));
  }

  const int variables = problem.type == TransformerType::kToroidal ? 4 : kDesignVariables;
  bool headingShown = false;
  for (int k = 0; k < variables; ++k) {
    const Real lo = problem.box.Lo[k];
    const Real hi = problem.box.Hi[k];
    const Real v = design.point[k];
    if (lo == hi || (v != lo && v != hi)) continue;
    if (!headingShown) {
      ConsoleWriteLine(con,
                       "Внимание! Найденный вариант лежит на границе диапозонов поиска:"_cp866);
      headingShown = true;
    }
    const std::string_view side = v == lo ? "  левая граница "_cp866 : "  правая граница "_cp866;
    ConsoleWriteLine(con, std::string(side) + std::string(kVariableTexts[k]) + Value(v));
  }
  if (headingShown) {
    ConsoleWriteLine(con, "Расширьте диапозоны поиска и повторите расчет."_cp866);
  }
}

}  // namespace trafo
