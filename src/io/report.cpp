#include "io/report.h"

#include <string_view>

#include "io/report_lines.h"
#include "model/design.h"
#include "text/cp866.h"

namespace trafo {
namespace {

// The two heading lines, each with the leading blanks the users' forms expect.
struct Heading {
  std::string_view first;
  std::string_view second;
};

Heading HeadingFor(TransformerType type, Criterion criterion) {
  const bool shell = type == TransformerType::kShell;
  const bool mass = criterion == Criterion::kMass;
  if (shell && mass) {
    return {" Расчетные параметры броневого трансформатора спроектированного"_cp866,
            "              на минимум массы "_cp866};
  }
  if (shell) {
    return {"  Расчетные параметры броневого трансформатора спроектированного"_cp866,
            "              на минимум объема "_cp866};
  }
  if (mass) {
    return {"  Расчетные параметры тороидального трансформатора спроектированного"_cp866,
            "             на минимум массы "_cp866};
  }
  return {"   Расчетные параметры тороидального трансформатора спроектированного"_cp866,
          "              на минимум объема "_cp866};
}

}  // namespace

void WriteReport(const Problem& problem, const Design& design, TextOut& report) {
  // The design is read, never changed: the per cent of the efficiency is formed where it is
  // printed, rounding exactly as the fraction times 100 in Real.
  const DesignVector& v = design.point;
  const DesignQuantities& q = design.q;

  const Heading heading = HeadingFor(problem.type, problem.criterion);
  WriteLine(report, heading.first);
  WriteLine(report, heading.second);

  WriteValueLine(report, "Рабочая индукция b="_cp866, v.b(), "[Тл]"_cp866);
  WriteValueLine(report, "Плотность тока j="_cp866, v.j(), "[А/мм2]"_cp866);
  WriteValueLine(report, "Относительный размер  x="_cp866, v.x(), ""_cp866);
  WriteValueLine(report, "Относительный размер  y="_cp866, v.y(), ""_cp866);
  WriteValueLine(report, "Относительный размер  z="_cp866, v.z(), ""_cp866);
  WriteValueLine(report, "Перегрев t="_cp866, q.t, "[град С]"_cp866);
  if (problem.criterion == Criterion::kMass) {
    WriteValueLine(report, "Удельно-экономический показатель Ves="_cp866, q.obj, "[кг/В*А]"_cp866);
  } else {
    WriteValueLine(report, "Удельный вес  Vmin="_cp866, q.obj, "[дм3/В*А]"_cp866);
  }

  WriteValueLine(report, "Линейный размер магнитопровода am="_cp866, q.am, "[м]"_cp866);
  WriteValueLine(report, "Линейный размер магнитопровода bm="_cp866, q.bm, "[м]"_cp866);
  WriteValueLine(report, "Ширина окна магнитопровода  cok="_cp866, q.cok, "[м]"_cp866);
  // The efficiency in per cent; the design keeps its fraction.
  WriteValueLine(report, "КПД  kpd="_cp866, q.kpd * 100, "[%]"_cp866);
  WriteValueLine(report, "Сечение магнитопровода s="_cp866, q.s, "[м2]"_cp866);
  WriteValueLine(report, "Потери мощности в магнитопроводе pc="_cp866, q.pc, "[Вт]"_cp866);
  WriteValueLine(report, "Потери мощности в обмотках  pk="_cp866, q.pk, "[Вт]"_cp866);
  WriteValueLine(report, "Средняя длина витка обмоток  lw="_cp866, q.lw, "[м]"_cp866);
  WriteValueLine(report, "Вес обмоток  gk="_cp866, q.gk, "[кг]"_cp866);
  WriteValueLine(report, "Вес магнитопровода  gc="_cp866, q.gc, "[кг]"_cp866);
}

}  // namespace trafo
