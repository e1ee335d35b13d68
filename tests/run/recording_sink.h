// A sink for the engine's tests: it keeps every case a run delivers, in the order delivered, the
// CSV the run's rows make, and how often it was begun and ended; it can cancel the run's token
// once it has taken a given number of cases.
#pragma once

#include <string>
#include <vector>

#include "run/execute.h"
#include "sinks/text_sinks.h"
#include "support/cancel_token.h"

namespace trafo::run::testing {

class RecordingSink : public Sink {
 public:
  RecordingSink() = default;
  // Cancels `token` after `cancelAfter` cases (0: in Begin, before any case).
  RecordingSink(CancelToken& token, long long cancelAfter)
      : token_(&token), cancelAfter_(cancelAfter) {}

  void Begin(const Plan& plan) override;
  void Take(const CaseResult& result) override;
  void End(const Summary& summary) override;

  std::vector<CaseResult> cases;
  std::vector<long long> indices;  // of the cases, as delivered
  std::string csv;                 // sinks::CsvSink's text of the same cases
  long long planned = -1;          // the plan's count, as Begin saw it
  int begun = 0;
  int ended = 0;
  bool tookAfterEnd = false;
  bool tookAfterCancel = false;  // a case came after the sink had cancelled the token

 private:
  void CancelIfDue();

  CancelToken* token_ = nullptr;
  long long cancelAfter_ = -1;
  bool cancelled_ = false;
  sinks::CsvSink csvSink_{[this](std::string_view text) { csv += text; }};
};

// The number of field `name` of a row; NaN where it has none.
double FieldNumber(const Outcome& outcome, const std::string& name);

}  // namespace trafo::run::testing
