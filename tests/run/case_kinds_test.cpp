// The cases that give more than one design's row: a trade-off front (its points, their values of
// the front's quantity and the note that counts them) and a design on catalogue cores (the core
// chosen, the candidates after it, and the notes on the smaller cores and the free design).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "run/check.h"
#include "run/execute.h"
#include "run/input_names.h"
#include "tests/run/recording_sink.h"
#include "tests/run/run_fixtures.h"

namespace trafo::run::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The sample problem's fronts of efficiency by both criteria, with a missing data file after it.
TEST(ExecuteFront, EachCaseGivesItsPointsWithTheirValuesAndANote) {
  run::Run run = OneDesign();
  run.problems.push_back({"missing-data-file.txt", std::nullopt});
  run.criteria = {Criterion::kMass, Criterion::kVolume};
  run.jobs = 3;
  AddFront(run, "kpd:6");
  ASSERT_TRUE(Check(run).empty());
  RecordingSink sink;
  const Summary summary = Execute(run, sink, CancelToken{});
  ASSERT_EQ(sink.cases.size(), 4u);

  long long rows = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CaseResult& front = sink.cases[i];
    EXPECT_TRUE(front.front);
    EXPECT_TRUE(front.legacy.has_value());  // the legacy design that a chart marks beside it
    const std::size_t n = front.outcomes.size();
    EXPECT_GE(n, 2u);
    ASSERT_EQ(front.frontValues.size(), n);
    ASSERT_EQ(front.notes.size(), 1u);
    EXPECT_TRUE(Contains(front.notes[0], std::to_string(n) + " of ")) << front.notes[0];
    EXPECT_TRUE(Contains(front.notes[0], " points on the front")) << front.notes[0];
    for (std::size_t k = 0; k < n; ++k) {
      const Outcome& row = front.outcomes[k];
      ASSERT_TRUE(row.design.has_value()) << k;
      EXPECT_EQ(row.c.search->name, "thorough");  // a front is drawn by the thorough search
      EXPECT_EQ(row.front, std::string("sample shell ") + (i == 0 ? "mass" : "volume") + " kpd");
      EXPECT_EQ(row.limit.rfind("kpd>=", 0), 0u) << row.limit;
      EXPECT_DOUBLE_EQ(front.frontValues[k], FieldNumber(row, "kpd")) << k;
    }
    // No point of the front is at least as good as another in both the efficiency and the
    // criterion and better in one.
    for (const Outcome& a : front.outcomes) {
      for (const Outcome& b : front.outcomes) {
        const double kpdA = FieldNumber(a, "kpd"), kpdB = FieldNumber(b, "kpd");
        const double objA = FieldNumber(a, "obj"), objB = FieldNumber(b, "obj");
        EXPECT_FALSE(kpdA >= kpdB && objA <= objB && (kpdA > kpdB || objA < objB))
            << kpdA << " " << objA << " dominates " << kpdB << " " << objB;
      }
    }
    rows += static_cast<long long>(n);
  }
  // A front of a data file that stops is its one stop row, without the legacy design.
  for (std::size_t i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CaseResult& front = sink.cases[i];
    EXPECT_TRUE(front.front);
    EXPECT_FALSE(front.legacy.has_value());
    ASSERT_EQ(front.outcomes.size(), 1u);
    ASSERT_TRUE(front.outcomes[0].stop.has_value());
    EXPECT_EQ(front.outcomes[0].stop->code, ENOENT);
    EXPECT_EQ(front.frontValues, std::vector<double>{0});
    ASSERT_EQ(front.notes.size(), 1u);
    EXPECT_TRUE(Contains(front.notes[0], "no front, the design stopped with 2")) << front.notes[0];
    rows += 1;
  }
  EXPECT_EQ(summary.rows, rows);
  EXPECT_EQ(summary.stopped, 2);
}

// The catalogue design: 50 V·A at 50 Hz, 230 V to 12 V, on M400-50A, on the shipped EI
// cores.
Run CatalogueRun(int candidates) {
  run::Run run = OneDesign();
  run.problems = {{SampleDataFile(), std::nullopt}};
  run.settings = {{*FindInput("Pg"), 50}, {*FindInput("F"), 50}};
  SetVoltages(run, "voltages", "230:12");
  AddCatalogue(run, "M400-50A", "ei");
  run.candidates = candidates;
  return run;
}

TEST(ExecuteCores, TheChosenCoreIsTheRowAndTheNotesCompareItWithTheFreeDesign) {
  const run::Run run = CatalogueRun(0);
  ASSERT_TRUE(Check(run).empty());
  RecordingSink sink;
  const Summary summary = Execute(run, sink, CancelToken{});
  ASSERT_EQ(sink.cases.size(), 1u);
  const CaseResult& result = sink.cases[0];
  EXPECT_FALSE(result.front);
  ASSERT_EQ(result.outcomes.size(), 1u);
  EXPECT_EQ(summary.rows, 1);
  EXPECT_EQ(summary.stopped, 0);

  const Outcome& row = result.outcomes[0];
  ASSERT_NE(row.choice, nullptr);
  ASSERT_GE(row.choice->best, 0);
  EXPECT_EQ(row.core, row.choice->best);
  const CoreDesign& chosen = row.choice->cores[static_cast<std::size_t>(row.core)];
  EXPECT_TRUE(chosen.holds);
  ASSERT_TRUE(row.design.has_value());
  EXPECT_TRUE(row.windings.has_value());  // designed as built, at the run's voltages
  const std::string name = chosen.core->name;

  // The next smaller core that does not hold, then the free design.
  ASSERT_EQ(result.notes.size(), 2u);
  EXPECT_TRUE(Contains(result.notes[0], "(smaller than " + name + ") does not hold: "))
      << result.notes[0];
  EXPECT_TRUE(Contains(result.notes[1], ": " + name + " has ")) << result.notes[1];
  EXPECT_TRUE(Contains(result.notes[1], " times the mass of the free design of the built search"))
      << result.notes[1];
}

TEST(ExecuteCores, CandidatesAreTheNextCoresThatHoldInTheirRanking) {
  // A row's core lies in its run's catalogue, so the run is kept with the rows.
  const run::Run aloneRun = CatalogueRun(0);
  RecordingSink alone;
  Execute(aloneRun, alone, CancelToken{});
  ASSERT_EQ(alone.cases.size(), 1u);
  ASSERT_EQ(alone.cases[0].outcomes.size(), 1u);

  const run::Run run = CatalogueRun(2);
  ASSERT_TRUE(Check(run).empty());
  RecordingSink sink;
  const Summary summary = Execute(run, sink, CancelToken{});
  ASSERT_EQ(sink.cases.size(), 1u);
  const CaseResult& result = sink.cases[0];
  ASSERT_EQ(result.outcomes.size(), 3u);
  EXPECT_EQ(summary.rows, 3);

  const CoreChoice& choice = *result.outcomes[0].choice;
  ASSERT_GE(choice.ranking.size(), 3u);
  double score = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Outcome& row = result.outcomes[k];
    EXPECT_EQ(row.choice.get(), &choice);  // one choice, shared by its rows
    EXPECT_EQ(row.core, choice.ranking[k]);
    const CoreDesign& core = choice.cores[static_cast<std::size_t>(row.core)];
    EXPECT_TRUE(core.holds);
    EXPECT_GE(core.score, score);  // best first
    score = core.score;
  }
  // The first row is the core the run without candidates chooses.
  const Outcome& chosenAlone = alone.cases[0].outcomes[0];
  EXPECT_EQ(choice.cores[static_cast<std::size_t>(result.outcomes[0].core)].core->name,
            chosenAlone.choice->cores[static_cast<std::size_t>(chosenAlone.core)].core->name);
  // Every smaller core that fails is named, the nearest first, and the free design last.
  std::size_t failing = 0;
  for (int k = 0; k < choice.best; ++k)
    failing += choice.cores[static_cast<std::size_t>(k)].holds ? 0 : 1;
  ASSERT_EQ(result.notes.size(), failing + 1);
  EXPECT_TRUE(Contains(result.notes.back(), "free design")) << result.notes.back();
}

}  // namespace
}  // namespace trafo::run::testing
