#include "sweep_run.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "sinks/notes_sink.h"
#include "support/break_flag.h"
#include "support/stop.h"

namespace trafo::python {
namespace {

// Python's signal handlers run only when the interpreter is asked; this often, a break shows
// within a few designs' time.
constexpr std::chrono::milliseconds kSignalLook{10};

// The fields of every row, in the run's order.
class ColumnSink : public run::Sink {
 public:
  explicit ColumnSink(ColumnTable& table) : table_(table) {}
  void Take(const run::CaseResult& result) override {
    for (const run::Outcome& outcome : result.outcomes) table_.Append(run::FieldValues(outcome));
  }

 private:
  ColumnTable& table_;
};

// The rows of a run of one case.
class OutcomeSink : public run::Sink {
 public:
  explicit OutcomeSink(std::vector<run::Outcome>& outcomes) : outcomes_(outcomes) {}
  void Take(const run::CaseResult& result) override {
    outcomes_.insert(outcomes_.end(), result.outcomes.begin(), result.outcomes.end());
  }

 private:
  std::vector<run::Outcome>& outcomes_;
};

// Executes the run with `rows` and the notes beside it, which go to `told`.
run::Summary ExecuteTelling(const run::Run& record, run::Sink& rows, const CancelToken& cancel,
                            RunNoteLines& told) {
  sinks::NotesSink notes([&told](const std::string& line) { told.notes.push_back(line); });
  run::TeeSink both({&rows, &notes});
  const run::Summary summary = run::Execute(record, both, cancel);
  if (!summary.cancelled) told.summary = notes.SummaryLine();
  return summary;
}

// A break of the designs that Python did not raise itself is Python's KeyboardInterrupt too.
[[noreturn]] void ThrowAsKeyboardInterrupt() {
  PyErr_SetNone(PyExc_KeyboardInterrupt);
  throw py::error_already_set();
}

// Python's main thread: the one thread whose calls Ctrl-C interrupts.
unsigned long gMainThread = 0;

bool InMainThread() {
  return PyThread_get_thread_ident() == gMainThread;
}

// The token of the design that runs in the main thread, if one does.
std::atomic<CancelToken*> gMainCall{nullptr};
static_assert(std::atomic<CancelToken*>::is_always_lock_free, "a signal handler reads it");

// While a design runs in the main thread, Ctrl-C (SIGINT) cancels its token, which ends the
// design's searches within a few of their explorations, and tells Python, whose own handler then
// raises KeyboardInterrupt. Python's handler is put back when the design ends; where SIGINT is
// ignored or left to its default, nothing changes.
//
// The waits of the file layer (a FIFO without its other side) look at the process's break note
// instead: while the main thread waits in one, Ctrl-C notes a break too.
std::atomic<bool> gMainFileWait{false};

extern "C" void NoteInterrupt(int) {
  if (CancelToken* token = gMainCall.load(std::memory_order_relaxed)) Cancel(*token);
  if (gMainFileWait.load(std::memory_order_relaxed)) NoteBreak(BreakKind::kSignal);
  PyErr_SetInterruptEx(SIGINT);
}

class InterruptWatch {
 public:
  explicit InterruptWatch(CancelToken& token) {
    gMainCall.store(&token, std::memory_order_relaxed);
    struct sigaction watch {};
    watch.sa_handler = NoteInterrupt;
    sigemptyset(&watch.sa_mask);
    sigaction(SIGINT, nullptr, &python_);
    if (python_.sa_handler == SIG_IGN || python_.sa_handler == SIG_DFL) return;
    sigaction(SIGINT, &watch, nullptr);
  }
  ~InterruptWatch() {
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    if (now.sa_handler == NoteInterrupt) sigaction(SIGINT, &python_, nullptr);
    gMainCall.store(nullptr, std::memory_order_relaxed);
  }
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

 private:
  struct sigaction python_ {};
};

}  // namespace

void RememberMainThread() {
  gMainThread =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
}

ColumnTable RunSweep(const run::Run& record, CancelToken& cancel, RunNoteLines& told) {
  ColumnTable table(run::SecondaryCount(record));
  ColumnSink sink(table);
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr error;
  bool interrupted = false;
  run::Summary summary;
  {
    py::gil_scoped_release release;
    std::thread driver([&] {
      try {
        summary = ExecuteTelling(record, sink, cancel, told);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
      ended.notify_one();
    });
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (ended.wait_for(lock, kSignalLook, [&] { return done; })) break;
      }
      py::gil_scoped_acquire acquire;
      if (PyErr_CheckSignals() != 0) {
        interrupted = true;
        Cancel(cancel);  // no design is begun after it, and those under way end at once
        break;
      }
    }
    driver.join();
  }
  // The handler's exception is still pending on this thread.
  if (interrupted) throw py::error_already_set();
  if (error) std::rethrow_exception(error);
  if (summary.cancelled) ThrowAsKeyboardInterrupt();
  return table;
}

std::vector<run::Outcome> RunDesign(const run::Run& record, CancelToken& cancel,
                                    RunNoteLines& told) {
  std::vector<run::Outcome> outcomes;
  OutcomeSink sink(outcomes);
  if (!InMainThread()) {
    // Nothing cancels the design of another thread: Ctrl-C is the main thread's.
    py::gil_scoped_release release;
    ExecuteTelling(record, sink, cancel, told);
    return outcomes;
  }
  bool broken = false;
  {
    const InterruptWatch watch(cancel);
    py::gil_scoped_release release;
    broken = ExecuteTelling(record, sink, cancel, told).cancelled;
  }
  if (broken) {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    ThrowAsKeyboardInterrupt();
  }
  return outcomes;
}

void RunFileWork(const std::function<void()>& work) {
  if (!InMainThread()) {
    py::gil_scoped_release release;
    work();
    return;
  }
  bool broken = false;
  {
    CancelToken unused;
    const InterruptWatch watch(unused);
    gMainFileWait.store(true, std::memory_order_relaxed);
    // A Ctrl-C before the watch began went to Python's own handler, which no wait would see.
    if (PyErr_CheckSignals() != 0) {
      gMainFileWait.store(false, std::memory_order_relaxed);
      throw py::error_already_set();
    }
    try {
      py::gil_scoped_release release;
      work();
    } catch (const BreakRequest&) {
      broken = true;
    } catch (...) {
      gMainFileWait.store(false, std::memory_order_relaxed);
      TakeBreak();  // a stop of the work's own is raised as it is
      throw;
    }
    gMainFileWait.store(false, std::memory_order_relaxed);
    TakeBreak();  // a Ctrl-C that came as the work ended is Python's alone
  }
  if (broken) {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    ThrowAsKeyboardInterrupt();
  }
}

}  // namespace trafo::python
