// The notes of a run for its user, beside its outputs: what reading its texts found (which table
// a name reads), what each case says of itself (a front's points, a catalogue's choice), a line
// for each design that stopped, and at the end one line that counts the designs to look at again.
#pragma once

#include <functional>
#include <string>

#include "run/execute.h"
#include "run/run_notes.h"

namespace trafo::sinks {

class NotesSink : public run::Sink {
 public:
  // `tell` takes each note as it comes, without the program's name and the line end.
  explicit NotesSink(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}
  // The run's own notes (run::Run::notes), before any case's.
  void Begin(const run::Plan& plan) override;
  void Take(const run::CaseResult& result) override;
  // "3 of 40 designs exceed ..."; empty when no design needs a second look and every stop was
  // told. The front-end tells it once its outputs are written.
  std::string SummaryLine() const { return run::SummaryLine(notes_); }

 private:
  std::function<void(const std::string&)> tell_;
  run::RunNotes notes_;
};

}  // namespace trafo::sinks
