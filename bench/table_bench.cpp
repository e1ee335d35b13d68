// A user's table of many cores or materials, read and checked: the time grows with the rows alone
// (the names are checked against each other in a hash set), so that the 160,000 rows of a
// generated table take a fraction of a second where a check of every pair took half a minute.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "io/catalogue_tables.h"

namespace trafo {
namespace {

// A folder of its own under TMPDIR, removed with its one table when the benchmark ends.
class TableFile {
 public:
  explicit TableFile(const std::string& text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    pattern += "/trafo-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    path = folder_;
    path += "/table.csv";
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TableFile() {
    if (folder_.empty()) return;
    std::remove(path.c_str());
    rmdir(folder_.c_str());
  }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  std::string path;

 private:
  std::string folder_;
};

void CoreTableRead(benchmark::State& state) {
  const long rows = state.range(0);
  std::string text = "name,kind,tongue,stack,window_width,window_height\n";
  for (long k = 0; k < rows; ++k) {
    // In steps: g++ 12 at -O3 warns falsely on one long concatenation.
    text += 'E';
    text += std::to_string(k);
    text += ",shell,";
    text += std::to_string(10 + k % 90);
    text += ",20,10,30\n";
  }
  const TableFile file(text);
  for (auto _ : state) benchmark::DoNotOptimize(LoadCores(file.path));
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}

void MaterialTableRead(benchmark::State& state) {
  const long rows = state.range(0);
  std::string text = "name,P1,B1,F1,AF,Fn,Fv,GMH,GMK,gc_density,Kc,b_max\n";
  for (long k = 0; k < rows; ++k) {
    text += 'S';
    text += std::to_string(k);
    text += ",2.7,1.5,50,2,50,400,1.3,1.5,7.65,0.95,1.5\n";
  }
  const TableFile file(text);
  for (auto _ : state) benchmark::DoNotOptimize(LoadMaterials({file.path}));
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(CoreTableRead)->Arg(10'000)->Arg(160'000)->Unit(benchmark::kMillisecond);
BENCHMARK(MaterialTableRead)->Arg(10'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trafo
