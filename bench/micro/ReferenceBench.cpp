// The reference search: the index that the numbering uses, and the plain
// ring scan it replaces, on reference files in the entries' order,
// reversed and shuffled. The entries are those of coff/share.lib.
#include "BenchInputs.h"

#include "exports/reference/ReferenceIndex.h"
#include "exports/reference/ReferenceSearch.h"
#include "objfile/CoffArchiveFile.h"
#include "platform/Diagnostic.h"
#include "platform/InputFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The values double as benchmark arguments and as indexes into OrderNames, so the enum and the
// array must keep the same order.
enum Order { InOrder = 0, Reversed = 1, Shuffled = 2 };
const char* const OrderNames[] = {"in order", "reversed", "shuffled"};

// The readers of the share library, read once.
std::vector<std::unique_ptr<CObjectFile>>& Readers() {
    // The library is read on the first call, and later calls return the same list. Ordinals set on
    // its entries therefore outlast one benchmark. The list stays empty when the input has no
    // path, which is what Ready tests.
    static std::vector<std::unique_ptr<CObjectFile>> readers = [] {
        std::vector<std::unique_ptr<CObjectFile>> list;
        const std::string path = bench::InputPath("coff/share.lib");
        if (!path.empty()) {
            list.push_back(std::make_unique<CCoffArchiveFile>(CFileName::Same(path)));
            CDiagnosticList diagnostics;
            list.back()->Read(diagnostics);
        }
        return list;
    }();
    return readers;
}

// A reference file of the first `count` entries' export lines, in `order`.
std::string ReferenceFile(Order order, std::size_t count) {
    // front() needs a non-empty list, so the benchmarks call Ready before they come here.
    const auto& entries = Readers().front()->GetEntries();
    count = std::min(count, entries.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        // The ordinal is fixed before the lines are reordered, so all three orders hold the same
        // pairs of name and ordinal. The first entry gets "@2", the second "@3".
        lines.push_back("  " + std::string(CNameDef::Win32Name(entries[i]->GetName())) + " @" +
                        std::to_string(i + 2) + " NONAME");
    }
    if (order == Reversed)
        std::reverse(lines.begin(), lines.end());
    // The fixed seed repeats the same shuffle from run to run with the same standard library,
    // which keeps timings comparable.
    if (order == Shuffled)
        std::shuffle(lines.begin(), lines.end(), std::mt19937(20261222));
    // Order and count are part of the name, so cases that differ in either do not overwrite each
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("ordsmith-ref-" + std::to_string(order) + "-" + std::to_string(count) + ".def"))
            .string();
    // Binary mode keeps each '\n' a single byte on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << "; ORDSMITH_BEGIN:\n;\n\n";
    for (const std::string& line : lines)
        out << line << '\n';
    out << "\n;\n; :ORDSMITH_END\n";
    // The stream's destructor flushes and closes the file on return, before the caller opens it by
    // this path.
    return path;
}

// The entries are shared through Readers(), so ordinals left by one pass would still be there in
// the next.
void ClearOrdinals() {
    for (const auto& entry : Readers().front()->GetEntries())
        entry->SetOrdinal(0);
}

bool Ready(benchmark::State& state) {
    if (Readers().empty()) {
        state.SkipWithError("coff/share.lib missing (run bench/make_inputs.py)");
        return false;
    }
    return true;
}

// The numbering's reference pass over all entries, through the index.
void BM_ReferenceIndex(benchmark::State& state) {
    if (!Ready(state))
        return;
    const auto order = static_cast<Order>(state.range(0));
    const std::string path = ReferenceFile(order, Readers().front()->GetEntries().size());
    for (auto _ : state) {
        // Only the reset is kept out of the time. Opening the file and building the index are
        // measured together with the numbering.
        state.PauseTiming();
        ClearOrdinals();
        state.ResumeTiming();
        CReferenceIndex index(OpenForReading(path, true), EntryListsOf(Readers()));
        // Starts at the ordinal that ReferenceFile gives the first entry.
        settings::Ordinal next = 2;
        CDiagnosticList progress;
        Readers().front()->ApplyReference(index, next, progress);
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * Readers().front()->GetEntries().size()));
    state.SetLabel(OrderNames[order]);
}
// Each Arg is an Order value, read back through state.range(0).
BENCHMARK(BM_ReferenceIndex)
    ->Arg(InOrder)
    ->Arg(Reversed)
    ->Arg(Shuffled)
    ->Unit(benchmark::kMillisecond);

// The index and the plain scan on the first `count` entries only (the scan
// reads the file around once per entry out of order).
template <typename MakeLookup> void SearchFirst(benchmark::State& state, MakeLookup make) {
    if (!Ready(state))
        return;
    const auto order = static_cast<Order>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    const std::string path = ReferenceFile(order, count);
    const auto& entries = Readers().front()->GetEntries();
    for (auto _ : state) {
        // A new lookup for each iteration means that its construction is timed and that no search
        // position carries over from the iteration before.
        std::unique_ptr<CReferenceLookup> lookup = make(path);
        std::size_t found = 0;
        // The second bound covers a library with fewer entries than the count asked for.
        for (std::size_t i = 0; i < count && i < entries.size(); ++i)
            found += lookup->FindAround(*entries[i]) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.SetLabel(OrderNames[order]);
}

void BM_ScanFirstEntries(benchmark::State& state) {
    SearchFirst(state, [](const std::string& path) {
        return std::make_unique<CReferenceSearch>(OpenForReading(path, true));
    });
}
// The pair is the order and the number of entries. BM_IndexFirstEntries takes the same pairs, so
// the two results can be compared case by case.
BENCHMARK(BM_ScanFirstEntries)
    ->Args({InOrder, 2000})
    ->Args({Reversed, 2000})
    ->Args({Shuffled, 2000})
    ->Unit(benchmark::kMillisecond);

void BM_IndexFirstEntries(benchmark::State& state) {
    SearchFirst(state, [](const std::string& path) {
        return std::make_unique<CReferenceIndex>(OpenForReading(path, true),
                                                 EntryListsOf(Readers()));
    });
}
BENCHMARK(BM_IndexFirstEntries)
    ->Args({InOrder, 2000})
    ->Args({Reversed, 2000})
    ->Args({Shuffled, 2000})
    ->Unit(benchmark::kMillisecond);

} // namespace
