// The unmanglers on the generated names: the Microsoft-scheme names of
// the COFF library and the names of the OMF library that begin with "@".
#include "BenchInputs.h"

#include "unmangle/borland/BorlandUnmangler.h"
#include "unmangle/ms/MsUnmangler.h"
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <benchmark/benchmark.h>

namespace {

// An upper limit: a shorter file gives fewer names, and the figures below use the actual number.
constexpr std::size_t NameCount = 20000;

template <typename Unmangle>
void RunOverNames(benchmark::State& state, const std::vector<std::string>& names,
                  Unmangle unmangle) {
    // ReadLines returns no names when the input is missing. Stopping here also keeps the divisions
    // below from dividing by zero.
    if (names.empty()) {
        state.SkipWithError("no names (run bench/make_inputs.py)");
        return;
    }
    // Both totals run on over all iterations, which is why they are divided by the iteration count
    // at the end.
    std::size_t bytes = 0;
    std::size_t decoded = 0;
    for (auto _ : state) {
        // One iteration is a pass over the whole list, so the reported time is for all names
        // together, not for one.
        for (const std::string& name : names) {
            std::string text = unmangle(name);
            // An empty result counts as a name that the decoder did not read.
            decoded += text.empty() ? 0 : 1;
            bytes += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
    // The share of names decoded, from 0 to 1: with 20000 names, 10 iterations and 150000
    // non-empty results it is 0.75.
    state.counters["decoded"] = benchmark::Counter(
        static_cast<double>(decoded) / static_cast<double>(state.iterations() * names.size()));
    // Divided by the iterations alone, this is the length of all texts of one pass.
    state.counters["out_bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void BM_UnmangleMicrosoft(benchmark::State& state) {
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count; the file is read only on the first call, outside the timed loop.
    static const std::vector<std::string> names = bench::ReadLines("ms-names.txt", NameCount);
    RunOverNames(state, names, [](const std::string& n) { return UnmangleMicrosoftName(n); });
}
BENCHMARK(BM_UnmangleMicrosoft)->Unit(benchmark::kMillisecond);

void BM_UnmangleMicrosoftCurrent(benchmark::State& state) {
    // The same names as in BM_UnmangleMicrosoft, so that the two decoders' figures can be set side
    // by side.
    static const std::vector<std::string> names = bench::ReadLines("ms-names.txt", NameCount);
    RunOverNames(state, names,
                 [](const std::string& n) { return UnmangleMicrosoftCurrentName(n); });
}
BENCHMARK(BM_UnmangleMicrosoftCurrent)->Unit(benchmark::kMillisecond);

void BM_UnmangleBorland(benchmark::State& state) {
    static const std::vector<std::string> names = bench::ReadLines("borland-names.txt", NameCount);
    RunOverNames(state, names, [](const std::string& n) { return UnmangleBorlandName(n); });
}
BENCHMARK(BM_UnmangleBorland)->Unit(benchmark::kMillisecond);

// The Borland decoder as /V meets it for every name the Microsoft decoder
// does not take: plain C names and fastcall names.
void BM_UnmangleBorlandOnMicrosoftNames(benchmark::State& state) {
    static const std::vector<std::string> names = bench::ReadLines("ms-names.txt", NameCount);
    RunOverNames(state, names, [](const std::string& n) { return UnmangleBorlandName(n); });
}
BENCHMARK(BM_UnmangleBorlandOnMicrosoftNames)->Unit(benchmark::kMillisecond);

} // namespace
