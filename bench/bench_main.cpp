// Entry of the benchmarks: first makes sure that the plain-double yardstick computes what the
// checked shell-type model computes, bit for bit, since a ratio of their times means nothing
// otherwise.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_problems.h"
#include "bench/plain_shell_call.h"
#include "model/models.h"

namespace trafo::bench {
namespace {

bool SameBits(const char* what, const char* name, Real checked, double plain) {
  if (std::bit_cast<std::uint64_t>(checked.value) == std::bit_cast<std::uint64_t>(plain)) {
    return true;
  }
  std::fprintf(stderr, "%s: %s is %a in the checked model but %a on plain doubles\n", what, name,
               checked.value, plain);
  return false;
}

bool PlainMatchesChecked(const char* what, const ParameterSet& p, Criterion criterion,
                         DesignVector v, Real GM) {
  DesignQuantities q;
  ShellModel(p, criterion, v, GM, q);
  const double plain_v[5] = {v[0].value, v[1].value, v[2].value, v[3].value, v[4].value};
  PlainQuantities pq;
  CallPlainShellModel(PlainOf(p, criterion), plain_v, GM.value, pq);
  const struct {
    const char* name;
    Real checked;
    double plain;
  } fields[] = {
      {"am", q.am, pq.am}, {"bm", q.bm, pq.bm}, {"cok", q.cok, pq.cok}, {"kpd", q.kpd, pq.kpd},
      {"s", q.s, pq.s},    {"pc", q.pc, pq.pc}, {"pk", q.pk, pq.pk},    {"lw", q.lw, pq.lw},
      {"gk", q.gk, pq.gk}, {"gc", q.gc, pq.gc}, {"obj", q.obj, pq.obj}, {"t", q.t, pq.t},
      {"Vc", q.Vc, pq.Vc}, {"c1", q.c1, pq.c1}, {"c2", q.c2, pq.c2},
  };
  bool same = true;
  for (const auto& f : fields) same = SameBits(what, f.name, f.checked, f.plain) && same;
  return same;
}

bool YardstickHolds() {
  const WorkedExample example;
  const RunState shell = TimedProblem(TransformerType::kShell);
  return PlainMatchesChecked("worked example, mass", example.p, Criterion::kMass, example.v,
                             example.GM) &
         PlainMatchesChecked("worked example, volume", example.p, Criterion::kVolume, example.v,
                             example.GM) &
         PlainMatchesChecked("shell box, centre", shell.params, shell.criterion, Centre(shell.box),
                             shell.GM) &
         PlainMatchesChecked("shell box, low corner", shell.params, shell.criterion, shell.box.Lo,
                             shell.GM) &
         PlainMatchesChecked("shell box, high corner", shell.params, shell.criterion, shell.box.Hi,
                             shell.GM);
}

}  // namespace
}  // namespace trafo::bench

int main(int argc, char** argv) {
  if (!trafo::bench::YardstickHolds()) {
    std::fprintf(stderr, "the plain shell-type model no longer computes the checked one\n");
    std::abort();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
