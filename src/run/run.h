// The record of one run: what it designs, from which problems, by which searches, set and swept
// how, under which requirements; and the plain readers of its numbers and lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue_core.h"
#include "model/core_material.h"
#include "model/records.h"
#include "model/winding_list.h"
#include "run/requirements.h"
#include "run/search_methods.h"
#include "run/usage_error.h"
#include "support/cancel_token.h"

namespace trafo::run {

// A setting: input `input` (an index of kInputNames, or a voltage) takes `value` in every problem.
struct Override {
  int input = 0;
  double value = 0;
};

// A sweep: input `input` takes each of the values in turn, the ones listed or `count` evenly
// spaced from `from` to `to`; a value is made when a design needs it.
struct Sweep {
  int input = 0;
  std::vector<double> listed;  // V1,V2,...; empty for FROM:TO:COUNT
  double from = 0;
  double to = 0;
  long long count = 0;  // of FROM:TO:COUNT

  long long Count() const;
  double ValueAt(long long k) const;
};

// The value that one sweep gives a design.
struct SweptValue {
  int input = 0;
  double value = 0;
};

// The most candidates a choice of catalogue cores gives besides the chosen core.
inline constexpr int kMaxCandidates = 1000;

// The most designs one run takes on.
inline constexpr long long kMaxDesigns = 1'000'000'000;

// Where a run's problem comes from: a data file by its name ("-" the standard input), or a problem
// given by value with the name its designs are shown under.
struct ProblemSource {
  std::string name;
  std::optional<Problem> given;  // none: read the data file `name`
};

// What one run designs, and nothing about how it is shown: each problem in order, within it each
// type, then each criterion, then each search method, then each combination of the swept values
// (the first sweep varying slowest). Every front-end reads its own input into this record with the
// readers of run/run_texts.h, and keeps what it shows and where beside it.
struct Run {
  std::vector<ProblemSource> problems;
  std::vector<TransformerType> types;
  std::vector<Criterion> criteria;
  std::vector<const SearchMethod*> searches;  // as asked; see PlannedSearches
  bool searchGiven = false;                   // the user chose the searches
  std::vector<Override> settings;             // one per input, the last given
  std::vector<Sweep> sweeps;                  // the first varies slowest
  // The secondaries of a winding list (--voltages U1:W,W...): the first's voltage is the input
  // U2, which may be swept. Empty: the one secondary U2 carries the overall power.
  std::vector<SecondaryWinding> secondaries;
  WindingOptions winding;                     // how the windings are built and heated

  // The requirements of every design, in the order given, and its trade-off front.
  std::vector<Constraint> requirements;
  std::optional<FrontRequest> front;

  // The material whose figures replace the problem's before the settings; the catalogues' cores,
  // on which each design is made as built; with `candidates` N the next N cores that hold, as rows
  // of their own.
  std::optional<CoreMaterial> material;
  std::vector<CatalogueCore> cores;
  int candidates = 0;

  int jobs = 1;  // designs computed at once

  // What reading the run's texts found to tell the user before any design: which of two tables
  // a name reads.
  std::vector<std::string> notes;
};

// The searches the run's designs are made by: those asked, but a front is drawn by the thorough
// search unless the built search alone was asked for (a front of designs as built).
std::vector<const SearchMethod*> PlannedSearches(const Run& run);

// The designs of the run in all: problems × types × criteria × searches × the sweeps' counts;
// 0 where a factor is 0, -1 where they exceed kMaxDesigns.
long long DesignCount(const Run& run);

// The processors this process may run on.
int ProcessorCount();

}  // namespace trafo::run
