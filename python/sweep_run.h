// The designs of a plan computed on threads as trafo-batch computes them, in its order, with the
// Python interpreter free meanwhile and Ctrl-C honoured as Python does: only a call that runs in
// Python's main thread is interrupted, by cancelling its own run's token; designs in other threads
// go on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "field_objects.h"
#include "run/execute.h"
#include "support/cancel_token.h"

namespace trafo::python {

// What a run tells its user beside its rows, as trafo-batch tells it on standard error: each
// case's notes (a front's points, a catalogue's choice) and the stop lines in the run's order,
// then the line that counts the designs to look at again (empty when none needs it).
struct RunNoteLines {
  std::vector<std::string> notes;
  std::string summary;
};

// Takes note of Python's main thread; called once, by the module's initialisation.
void RememberMainThread();

// Called with the interpreter's lock held. Computes every design of the run on its threads and
// collects the fields of its rows (with a front, those of each design's points; on catalogue
// cores the candidates' too). While they run, the calling thread looks for Python's signals
// every few milliseconds (Python runs them in its main thread only); when a handler raises
// (KeyboardInterrupt for Ctrl-C), the designs not begun are dropped, `cancel` (the token of the
// run) ends the running ones at their next exploration, every thread is joined and the
// handler's exception is thrown here as py::error_already_set. The run's notes go to `told`.
ColumnTable RunSweep(const run::Run& record, CancelToken& cancel, RunNoteLines& told);

// The one case of a run (one problem, type, criterion and search) on the calling thread, the
// interpreter's lock released while it computes: its rows (the design; on catalogue cores the
// candidates after it). In Python's main thread Ctrl-C cancels `cancel` (the token of the run),
// which ends the design at once with KeyboardInterrupt. The run's notes go to `told`.
std::vector<run::Outcome> RunDesign(const run::Run& record, CancelToken& cancel,
                                    RunNoteLines& told);

// Runs the file operation `work` (a data file read or written) on the calling thread with the
// interpreter's lock released; in Python's main thread Ctrl-C ends its waits (a FIFO without its
// other side, a slow device) at once with KeyboardInterrupt, also when it came just before.
void RunFileWork(const std::function<void()>& work);

}  // namespace trafo::python
