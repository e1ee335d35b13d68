#include "sinks/notes_sink.h"

namespace trafo::sinks {

void NotesSink::Begin(const run::Plan& plan) {
  for (const std::string& note : plan.run->notes) tell_(note);
}

void NotesSink::Take(const run::CaseResult& result) {
  for (const std::string& note : result.notes) tell_(note);
  for (const run::Outcome& outcome : result.outcomes) {
    if (const std::string line = run::TakeNote(notes_, run::NoteOf(outcome)); !line.empty()) {
      tell_(line);
    }
  }
}

}  // namespace trafo::sinks
