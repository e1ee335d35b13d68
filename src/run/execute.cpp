#include "run/execute.h"

#include "run/ordered_runner.h"

namespace trafo::run {
namespace {

// A case not begun, or not delivered, because the run was cancelled.
struct Cancelled {};

}  // namespace

void TeeSink::Begin(const Plan& plan) {
  for (Sink* sink : sinks_) sink->Begin(plan);
}

void TeeSink::Take(const CaseResult& result) {
  for (Sink* sink : sinks_) sink->Take(result);
}

void TeeSink::End(const Summary& summary) {
  for (Sink* sink : sinks_) sink->End(summary);
}

Summary Execute(const Run& run, Sink& sink, const CancelToken& cancel) {
  const Plan plan = MakePlan(run, cancel);
  Summary summary;
  sink.Begin(plan);
  try {
    RunInOrder<CaseResult>(
        plan.count, run.jobs,
        [&](long long i) {
          if (IsCancelled(cancel)) throw Cancelled{};
          return ComputeCase(plan, i);
        },
        [&](CaseResult& result) {
          if (IsCancelled(cancel)) throw Cancelled{};
          ++summary.cases;
          for (const Outcome& outcome : result.outcomes) {
            ++summary.rows;
            if (!outcome.stop) continue;
            ++summary.stopped;
            if (!summary.firstStop) summary.firstStop = outcome.stop;
          }
          sink.Take(result);
        });
  } catch (const Cancelled&) {
    summary.cancelled = true;
  } catch (const BreakRequest&) {
    summary.cancelled = true;
  }
  sink.End(summary);
  return summary;
}

}  // namespace trafo::run
