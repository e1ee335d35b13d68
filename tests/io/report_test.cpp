#include "io/report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/evaluate_model.h"
#include "optim/design_transformer.h"
#include "samples/sample_problems.h"
#include "text/cp866.h"
#include "text/number_text.h"

namespace trafo {
namespace {

// The transformer of the model's worked example: the realistic problem with GMH = GMK = 1.5, so
// that the design computes GM = 1.5 exactly, an allowed overheat that it does not reach, and the
// box pinned at the example's point.
Problem WorkedExample(TransformerType type, Criterion criterion) {
  Problem problem = samples::SampleProblem(type);
  problem.criterion = criterion;
  problem.params.GMH = 1.5;
  problem.params.GMK = 1.5;
  problem.params.t_max = 100;
  const DesignVector point{{1.2, 3, 1, 1.5, 2}};
  problem.box = {point, point};
  return problem;
}

// The design at v, as a design function returns it.
Design At(const Problem& problem, DesignVector v) {
  Design design;
  design.point = v;
  EvaluateModel(problem, 1.5, v, design.q);
  return design;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  EXPECT_EQ(from, text.size()) << "text after the last line end";
  return lines;
}

std::string Report(const Problem& problem, const Design& design) {
  TextOut out = TextOutToString();
  WriteReport(problem, design, out);
  return out.buffer;
}

// The number of a value line: what stands between the label and the unit.
double ValueOf(const std::string& line, std::string_view label, std::string_view unit) {
  EXPECT_EQ(line.substr(0, label.size()), label);
  EXPECT_EQ(line.substr(line.size() - unit.size()), unit);
  return std::strtod(line.substr(label.size(), line.size() - label.size() - unit.size()).c_str(),
                     nullptr);
}

TEST(Report, PinnedBoxReportsTheWorkedExampleDesign) {
  const Problem problem = WorkedExample(TransformerType::kShell, Criterion::kMass);
  const Design design = DesignTransformer(problem);
  const std::vector<std::string> lines = Lines(Report(problem, design));
  ASSERT_EQ(lines.size(), 19u);
  struct Row {
    int line;
    std::string_view label;
    double value;
    std::string_view unit;
  };
  const Row rows[] = {
      {2, "Рабочая индукция b="_cp866, 1.2, "[Тл]"_cp866},
      {3, "Плотность тока j="_cp866, 3, "[А/мм2]"_cp866},
      {4, "Относительный размер  x="_cp866, 1, ""_cp866},
      {5, "Относительный размер  y="_cp866, 1.5, ""_cp866},
      {6, "Относительный размер  z="_cp866, 2, ""_cp866},
      {7, "Перегрев t="_cp866, 68.5261, "[град С]"_cp866},
      {8, "Удельно-экономический показатель Ves="_cp866, 0.00317826, "[кг/В*А]"_cp866},
      {9, "Линейный размер магнитопровода am="_cp866, 0.0134588, "[м]"_cp866},
      {10, "Линейный размер магнитопровода bm="_cp866, 0.0201882, "[м]"_cp866},
      {11, "Ширина окна магнитопровода  cok="_cp866, 0.0134588, "[м]"_cp866},
      {12, "КПД  kpd="_cp866, 86.6846, "[%]"_cp866},
      {13, "Сечение магнитопровода s="_cp866, 0.000271709, "[м2]"_cp866},
      {14, "Потери мощности в магнитопроводе pc="_cp866, 10.3535, "[Вт]"_cp866},
      {15, "Потери мощности в обмотках  pk="_cp866, 2.96194, "[Вт]"_cp866},
      {16, "Средняя длина витка обмоток  lw="_cp866, 0.121588, "[м]"_cp866},
      {17, "Вес обмоток  gk="_cp866, 0.105991, "[кг]"_cp866},
      {18, "Вес магнитопровода  gc="_cp866, 0.211835, "[кг]"_cp866},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line + 1);
    const std::string& line = lines[row.line];
    // Seven decimals show a value to about 1e-7: compare within the figures' six digits where
    // the value is small, and relatively where it is large.
    const double tolerance = std::max(6e-7, std::abs(row.value) * 6e-6);
    EXPECT_NEAR(ValueOf(line, row.label, row.unit), row.value, tolerance);
    EXPECT_EQ(line.size() - row.label.size() - row.unit.size(), 10u);  // right-aligned in 10
  }
  EXPECT_NEAR(design.q.kpd.value, 0.866846, 1e-6) << "the design keeps its fraction";
}

TEST(Report, HeadingsAndTheCriterionLine) {
  struct Row {
    TransformerType type;
    Criterion criterion;
    std::string_view first;
    std::string_view second;
    std::string_view criterionLabel;
    std::string_view criterionUnit;
  };
  const Row rows[] = {
      {TransformerType::kShell, Criterion::kMass,
       " Расчетные параметры броневого трансформатора спроектированного"_cp866,
       "              на минимум массы "_cp866, "Удельно-экономический показатель Ves="_cp866,
       "[кг/В*А]"_cp866},
      {TransformerType::kShell, Criterion::kVolume,
       "  Расчетные параметры броневого трансформатора спроектированного"_cp866,
       "              на минимум объема "_cp866, "Удельный вес  Vmin="_cp866, "[дм3/В*А]"_cp866},
      {TransformerType::kToroidal, Criterion::kMass,
       "  Расчетные параметры тороидального трансформатора спроектированного"_cp866,
       "             на минимум массы "_cp866, "Удельно-экономический показатель Ves="_cp866,
       "[кг/В*А]"_cp866},
      {TransformerType::kToroidal, Criterion::kVolume,
       "   Расчетные параметры тороидального трансформатора спроектированного"_cp866,
       "              на минимум объема "_cp866, "Удельный вес  Vmin="_cp866, "[дм3/В*А]"_cp866},
  };
  for (const Row& row : rows) {
    const Problem problem = WorkedExample(row.type, row.criterion);
    const std::vector<std::string> lines = Lines(Report(problem, At(problem, problem.box.Lo)));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], row.first);
    EXPECT_EQ(lines[1], row.second);
    EXPECT_EQ(lines[8].substr(0, row.criterionLabel.size()), row.criterionLabel);
    EXPECT_EQ(lines[8].substr(lines[8].size() - row.criterionUnit.size()), row.criterionUnit);
  }
  // Byte for byte in code page 866, as the report file carries it.
  EXPECT_EQ(" Расчетные"_cp866, " \x90\xa0\xe1\xe7\xa5\xe2\xad\xeb\xa5");
}

TEST(Report, ValuesAreRightAlignedAndWidenTheLineWhenLong) {
  const Problem problem = WorkedExample(TransformerType::kShell, Criterion::kMass);
  const DesignVector v{{0.25, 3, 12345.5, 1.5, 2}};
  const std::vector<std::string> lines = Lines(Report(problem, At(problem, v)));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[2],
            std::string("Рабочая индукция b="_cp866) + " 0.2500000" + std::string("[Тл]"_cp866));
  EXPECT_EQ(lines[4], std::string("Относительный размер  x="_cp866) + "12345.5000000");
  // An efficiency of 0.9 becomes 90.00000000000001 in per cent and is printed as 90.
  EXPECT_EQ(FormatFixed(Real(0.9) * 100, 10, 7), "90.0000000");
}

}  // namespace
}  // namespace trafo
