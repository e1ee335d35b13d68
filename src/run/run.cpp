#include "run/run.h"

#include <sched.h>

#include <charconv>
#include <cmath>
#include <thread>

#include "support/real.h"
#include "text/escaped.h"
#include "text/number_text.h"

namespace trafo::run {
namespace {

[[noreturn]] void Fail(std::string message) {
  throw UsageError{std::move(message)};
}

// A value computed between two readable values stays in the range of Real; only a tiny one can
// come out below it, and it is 0 there as everywhere.
double InRealRange(double value) {
  return std::fabs(value) < kMinReal ? 0.0 : value;
}

}  // namespace

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

double ReadNumber(const std::string& what, const std::string& text) {
  const std::optional<double> value = ParseNumberText(text);
  if (!value) Fail(what + ": '" + Escaped(text) + "' is not a number");
  return *value;
}

// A positive whole number in decimal digits.
std::optional<long> ReadCount(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

long long Sweep::Count() const {
  return listed.empty() ? count : static_cast<long long>(listed.size());
}

double Sweep::ValueAt(long long k) const {
  if (!listed.empty()) return listed[static_cast<std::size_t>(k)];
  if (count == 1) return from;
  // std::lerp gives both ends exactly and the values in between evenly spaced.
  const double t = static_cast<double>(k) / static_cast<double>(count - 1);
  return InRealRange(std::lerp(from, to, t));
}

Sweep ReadSweep(const std::string& what, const std::string& text) {
  Sweep sweep;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) {
    for (const std::string& part : SplitCommas(text))
      sweep.listed.push_back(ReadNumber(what, part));
    return sweep;
  }
  const std::size_t second = text.find(':', colon + 1);
  if (second == std::string::npos) Fail(what + ": '" + Escaped(text) + "' is not FROM:TO:COUNT");
  sweep.from = ReadNumber(what, text.substr(0, colon));
  sweep.to = ReadNumber(what, text.substr(colon + 1, second - colon - 1));
  const std::string countText = text.substr(second + 1);
  const std::optional<long> count = ReadCount(countText);
  if (!count) Fail(what + ": '" + Escaped(countText) + "' is not a count of 1 or more");
  if (*count > kMaxDesigns) Fail(what + ": more than " + std::to_string(kMaxDesigns) + " values");
  if (*count == 1 && sweep.from != sweep.to) {
    Fail(what + ": one value cannot take both ends " + Escaped(text.substr(0, second)));
  }
  sweep.count = *count;
  return sweep;
}

std::vector<const SearchMethod*> PlannedSearches(const Run& run) {
  if (!run.front || (run.searches.size() == 1 && run.searches[0]->name == "built")) {
    return run.searches;
  }
  return {FindSearchMethod("thorough")};
}

long long DesignCount(const Run& run) {
  long long count = 1;
  const auto times = [&count](long long factor) {
    if (count <= 0) return;
    if (factor == 0) count = 0;
    else if (factor > kMaxDesigns / count) count = -1;
    else count *= factor;
  };
  times(static_cast<long long>(run.types.size()));
  times(static_cast<long long>(run.criteria.size()));
  times(static_cast<long long>(PlannedSearches(run).size()));
  for (const Sweep& sweep : run.sweeps) times(sweep.Count());
  times(static_cast<long long>(run.problems.size()));
  return count;
}

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace trafo::run
