// The three readers on the generated inputs, each a whole reading pass as
// the run makes it: open, read, collect the entries.
#include "BenchInputs.h"

#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Reader> void ReadFile(benchmark::State& state, const std::string& relative) {
    const std::string path = bench::InputPath(relative);
    if (path.empty()) {
        state.SkipWithError("input missing (run bench/make_inputs.py)");
        return;
    }
    std::size_t entries = 0;
    for (auto _ : state) {
        Reader reader(CFileName::Same(path));
        reader.Read();
        entries = reader.GetEntries().size();
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries));
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_ReadCoffLibrary(benchmark::State& state) {
    ReadFile<CCoffArchiveFile>(state, "coff/share.lib");
}
BENCHMARK(BM_ReadCoffLibrary)->Unit(benchmark::kMillisecond);

// The same names with 64 times the code: the reader should not read it.
void BM_ReadCoffLibraryFat(benchmark::State& state) {
    ReadFile<CCoffArchiveFile>(state, "coff/fat.lib");
}
BENCHMARK(BM_ReadCoffLibraryFat)->Unit(benchmark::kMillisecond);

void BM_ReadCoffObject(benchmark::State& state) {
    ReadFile<CCoffObjectFile>(state, "coff/objs/module_000000.obj");
}
BENCHMARK(BM_ReadCoffObject)->Unit(benchmark::kMicrosecond);

void BM_ReadOmfLibrary(benchmark::State& state) {
    ReadFile<CRoffObjectFile>(state, "omf/big.lib");
}
BENCHMARK(BM_ReadOmfLibrary)->Unit(benchmark::kMillisecond);

} // namespace
