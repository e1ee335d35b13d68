// What a run tells on the standard error beside its outputs: one line for each design that
// stopped (the first kListedStops of them), and at the end one line that counts the designs the
// user should look at again: over the allowed overheat (by the model or as wound), on a bound of
// the box, outside Fn...Fv, with a negative efficiency or overheat, stopped.
#pragma once

#include <string>

#include "run/design_plan.h"

namespace trafo::run {

inline constexpr long long kListedStops = 20;

// What one design contributes.
struct DesignNote {
  bool stopped = false;
  bool overheated = false;
  bool overheatedAsWound = false;  // with voltages: t_built above t_max
  bool secondaryMissed = false;    // with voltages: U2_load more than 10 % from U2
  bool onBound = false;
  bool extrapolated = false;
  bool negativeKpd = false;
  bool negativeOverheat = false;  // t below 0 (not counted as overheated)
  // For a stopped design: "FILE, TYPE, CRITERION[, NAME=VALUE...]: what it means", or for a data
  // file that could not be read "FILE: what it means", told once for the file.
  std::string stopLine;
  const DataSet* unreadFile = nullptr;
};

DesignNote NoteOf(const Outcome& outcome);

struct RunNotes {
  long long designs = 0;
  long long stopped = 0;
  long long overheated = 0;
  long long overheatedAsWound = 0;
  long long secondaryMissed = 0;
  long long onBound = 0;
  long long extrapolated = 0;
  long long negativeKpd = 0;
  long long negativeOverheat = 0;
  long long listed = 0;    // stop lines told
  long long unlisted = 0;  // stopped designs whose line was left out
  const DataSet* lastUnread = nullptr;
};

// Counts the design in; the stop line to tell now (without the program's name and the line end),
// or nothing.
std::string TakeNote(RunNotes& notes, const DesignNote& note);

// "3 of 40 designs exceed the allowed overheat t_max; 12 lie on a bound of the box; ..."; empty
// when no design needs a second look and every stop was told.
std::string SummaryLine(const RunNotes& notes);

}  // namespace trafo::run
