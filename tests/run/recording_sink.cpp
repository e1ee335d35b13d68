#include "tests/run/recording_sink.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "run/table_fields.h"

namespace trafo::run::testing {
namespace {

std::size_t FieldIndex(const std::string& name) {
  const std::vector<std::string>& names = FieldNames();
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) throw std::invalid_argument("no field " + name);
  return static_cast<std::size_t>(at - names.begin());
}

}  // namespace

void RecordingSink::Begin(const Plan& plan) {
  ++begun;
  planned = plan.count;
  csvSink_.Begin(plan);
  if (cancelAfter_ == 0) CancelIfDue();
}

void RecordingSink::Take(const CaseResult& result) {
  if (ended > 0) tookAfterEnd = true;
  if (cancelled_) tookAfterCancel = true;
  cases.push_back(result);
  indices.push_back(result.index);
  csvSink_.Take(result);
  if (static_cast<long long>(cases.size()) == cancelAfter_) CancelIfDue();
}

void RecordingSink::End(const Summary& summary) {
  ++ended;
  csvSink_.End(summary);
}

void RecordingSink::CancelIfDue() {
  if (token_ == nullptr) return;
  Cancel(*token_);
  cancelled_ = true;
}

double FieldNumber(const Outcome& outcome, const std::string& name) {
  const FieldValue value = FieldValues(outcome)[FieldIndex(name)];
  if (value.kind == FieldValue::Kind::kNumber) return value.number;
  if (value.kind == FieldValue::Kind::kInteger) return static_cast<double>(value.integer);
  return std::nan("");
}

}  // namespace trafo::run::testing
