// The one loop of every front-end: a run's designs computed on its threads and handed to a sink in
// the plan's order, whatever the number of threads.
#pragma once

#include <optional>

#include "run/case_result.h"
#include "run/run.h"
#include "support/cancel_token.h"
#include "support/stop.h"

namespace trafo::run {

// How a run ended.
struct Summary {
  long long cases = 0;                   // delivered to the sink
  long long rows = 0;                    // their rows
  long long stopped = 0;                 // rows that hold a stop
  std::optional<RuntimeStop> firstStop;  // of the first such row
  bool cancelled = false;                // the token ended the run; nothing was delivered after it
};

// What a front-end shows of a run: a CSV or JSON table, a report, a chart, the notes, a page, the
// columns of a frame. Called on the thread that runs Execute; an exception ends the run at once.
class Sink {
 public:
  virtual ~Sink() = default;
  // Before the first case, with the plan: its data sets (their names, read or not) and counts.
  virtual void Begin(const Plan& plan) { (void)plan; }
  // Each case, in the plan's order.
  virtual void Take(const CaseResult& result) = 0;
  // After the last case delivered, also after a cancel.
  virtual void End(const Summary& summary) { (void)summary; }
};

// Several sinks fed alike, in the order given.
class TeeSink : public Sink {
 public:
  explicit TeeSink(std::vector<Sink*> sinks) : sinks_(std::move(sinks)) {}
  void Begin(const Plan& plan) override;
  void Take(const CaseResult& result) override;
  void End(const Summary& summary) override;

 private:
  std::vector<Sink*> sinks_;
};

// Reads the run's data files, designs its cases on `run.jobs` threads and hands each to `sink` in
// the plan's order. Once `cancel` is set, no case is begun or delivered; a design under way ends
// at its next look at the token. The run has passed Check.
Summary Execute(const Run& run, Sink& sink, const CancelToken& cancel);

}  // namespace trafo::run
