// The three readers on the generated inputs, each a whole reading pass as
// the run makes it: open, read, collect the entries.
#include "BenchInputs.h"

#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/Diagnostic.h"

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
        CDiagnosticList diagnostics;
        reader.Read(diagnostics);
        entries = reader.GetEntries().size();
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries));
    state.counters["entries"] = static_cast<double>(entries);
}

// The library of the first tenth; the same names with 64 times the code,
// which the reader should not read; one object; the OMF library.
const bool Registered = [] {
    struct Case {
        const char* m_pszName;
        void (*m_pRun)(benchmark::State&, const std::string&);
        const char* m_pszInput;
        benchmark::TimeUnit m_unit;
    };
    const Case cases[] = {
        {"BM_ReadCoffLibrary", ReadFile<CCoffArchiveFile>, "coff/share.lib",
         benchmark::kMillisecond},
        {"BM_ReadCoffLibraryFat", ReadFile<CCoffArchiveFile>, "coff/fat.lib",
         benchmark::kMillisecond},
        {"BM_ReadCoffObject", ReadFile<CCoffObjectFile>, "coff/objs/module_000000.obj",
         benchmark::kMicrosecond},
        {"BM_ReadOmfLibrary", ReadFile<CRoffObjectFile>, "omf/big.lib", benchmark::kMillisecond},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.m_pszName, c.m_pRun, std::string(c.m_pszInput))
            ->Unit(c.m_unit);
    return true;
}();

} // namespace
