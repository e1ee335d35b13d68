#include "run/run.h"

#include <sched.h>

#include <cmath>
#include <thread>

#include "support/real.h"

namespace trafo::run {
namespace {

// A value computed between two readable values stays in the range of Real; only a tiny one can
// come out below it, and it is 0 there as everywhere.
double InRealRange(double value) {
  return std::fabs(value) < kMinReal ? 0.0 : value;
}

}  // namespace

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
    if (factor == 0)
      count = 0;
    else if (factor > kMaxDesigns / count)
      count = -1;
    else
      count *= factor;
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
