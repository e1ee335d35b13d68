// The designs of a plan computed on threads as trafo-batch computes them, in its order, with the
// Python interpreter free meanwhile and Ctrl-C honoured as Python does: only a call that runs in
// Python's main thread is interrupted, by cancelling its own run's token; designs in other threads
// go on.
#pragma once

#include <functional>

#include "field_objects.h"
#include "run/execute.h"
#include "support/cancel_token.h"

namespace trafo::python {

// Takes note of Python's main thread; called once, by the module's initialisation.
void RememberMainThread();

// Called with the interpreter's lock held. Computes every design of the run on its threads and
// collects the fields of its rows (with a front, those of each design's points; on catalogue
// cores the candidates' too). While they run, the calling thread looks for Python's signals
// every few milliseconds (Python runs them in its main thread only); when a handler raises
// (KeyboardInterrupt for Ctrl-C), the designs not begun are dropped, `cancel` (the token of the
// run) ends the running ones at their next exploration, every thread is joined and the
// handler's exception is thrown here as py::error_already_set.
ColumnTable RunSweep(const run::Run& record, CancelToken& cancel);

// One design on the calling thread, the interpreter's lock released while it computes; in Python's
// main thread Ctrl-C cancels `cancel` (the token of the plan's request), which ends the design at
// once with KeyboardInterrupt.
run::Outcome RunDesign(const run::Run& record, CancelToken& cancel);

// Runs the file operation `work` (a data file read or written) on the calling thread with the
// interpreter's lock released; in Python's main thread Ctrl-C ends its waits (a FIFO without its
// other side, a slow device) at once with KeyboardInterrupt, also when it came just before.
void RunFileWork(const std::function<void()>& work);

}  // namespace trafo::python
