#include "run/run_notes.h"

#include <vector>

#include "io/stop_meaning.h"
#include "run/case_name.h"
#include "run/table_fields.h"

namespace trafo::run {
namespace {

std::string FileName(const DataSet& data) {
  CaseParts parts;
  parts.file = &data.name;
  return CaseName(parts, {FileForm::kReadable, ", ", ", "});
}

std::string DesignName(const DesignCase& c) {
  return CaseName(PartsOf(c), {FileForm::kReadable, ", ", ", "});
}

struct Clause {
  long long count;
  const char* one;   // the verb for one design
  const char* many;  // for several
};

}  // namespace

DesignNote NoteOf(const Outcome& outcome) {
  DesignNote note;
  const DataSet& data = *outcome.c.data;
  if (outcome.stop) {
    note.stopped = true;
    if (data.readStop) {
      note.unreadFile = &data;
      note.stopLine =
          FileName(data) + ": " +
          StopCause(*data.readStop, data.readContext ? &*data.readContext : nullptr, nullptr);
    } else {
      note.stopLine =
          DesignName(outcome.c) + ": " + StopCause(*outcome.stop, nullptr, &outcome.c.problem);
    }
  }
  if (outcome.design) {
    const DesignSummary& s = outcome.design->summary;
    note.overheated = !s.tMet && !s.negativeOverheat;
    note.negativeOverheat = s.negativeOverheat;
    note.onBound = OnAnyBound(s);
    note.extrapolated = s.fExtrapolated;
    note.negativeKpd = s.negativeKpd;
  }
  if (outcome.windings) {
    note.overheatedAsWound = !outcome.windings->t_built_met;
    note.secondaryMissed = !outcome.windings->U2_met;
  }
  return note;
}

std::string TakeNote(RunNotes& notes, const DesignNote& note) {
  ++notes.designs;
  notes.overheated += note.overheated ? 1 : 0;
  notes.overheatedAsWound += note.overheatedAsWound ? 1 : 0;
  notes.secondaryMissed += note.secondaryMissed ? 1 : 0;
  notes.onBound += note.onBound ? 1 : 0;
  notes.extrapolated += note.extrapolated ? 1 : 0;
  notes.negativeKpd += note.negativeKpd ? 1 : 0;
  notes.negativeOverheat += note.negativeOverheat ? 1 : 0;
  if (!note.stopped) return {};
  ++notes.stopped;
  // The designs of a file that could not be read share its one line.
  if (note.unreadFile != nullptr && note.unreadFile == notes.lastUnread) return {};
  notes.lastUnread = note.unreadFile;
  if (notes.listed == kListedStops) {
    ++notes.unlisted;
    return {};
  }
  ++notes.listed;
  return note.stopLine;
}

std::string SummaryLine(const RunNotes& n) {
  if (n.overheated + n.overheatedAsWound + n.secondaryMissed + n.onBound + n.extrapolated +
          n.negativeKpd + n.negativeOverheat + n.unlisted ==
      0)
    return {};
  const Clause clauses[] = {
      {n.overheated, "exceeds the allowed overheat t_max", "exceed the allowed overheat t_max"},
      {n.overheatedAsWound, "exceeds t_max as wound (t_built)", "exceed t_max as wound (t_built)"},
      {n.secondaryMissed, "misses U2 by more than 10 % at full load (U2_load)",
       "miss U2 by more than 10 % at full load (U2_load)"},
      {n.onBound, "lies on a bound of the box", "lie on a bound of the box"},
      {n.extrapolated, "runs outside Fn...Fv, its loss coefficient extrapolated",
       "run outside Fn...Fv, their loss coefficient extrapolated"},
      {n.negativeKpd, "loses more than its power (a negative efficiency)",
       "lose more than their power (a negative efficiency)"},
      {n.negativeOverheat, "has a negative overheat t (alpha or a loss below zero), no t_max met",
       "have a negative overheat t (alpha or a loss below zero), no t_max met"},
      {n.stopped, "stopped", "stopped"},
  };
  std::string line;
  for (const Clause& c : clauses) {
    if (c.count == 0) continue;
    line += line.empty() ? std::to_string(c.count) + " of " + std::to_string(n.designs) +
                               (n.designs == 1 ? " design " : " designs ")
                         : "; " + std::to_string(c.count) + " ";
    line += c.count == 1 ? c.one : c.many;
  }
  if (n.unlisted > 0) line += ", " + std::to_string(n.unlisted) + " of them not listed above";
  return line;
}

}  // namespace trafo::run
