// The reference search and the kept header. The input holds the names of an
// object, one a line, and after a line "%%" the reference file. The object
// is read, and each entry's search runs twice, by the index and by the plain
// ring scan, which must find the same line; then the run numbers the
// entries with the reference, keeps its header lines and writes the text to
// a stream that discards it.
#include "FinishRun.h"
#include "FuzzSupport.h"
#include "app/Application.h"
#include "exports/ReferenceIndex.h"
#include "exports/ReferenceSearch.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "support/CoffBuilder.h"

#include <cstdint>

namespace {
constexpr std::size_t MaxNames = 64;

std::string ObjectWithNames(std::string_view names) {
    CoffObjectBuilder object;
    for (std::size_t count = 0; !names.empty() && count < MaxNames; ++count) {
        const std::size_t end = names.find('\n');
        object.Symbol(std::string(names.substr(0, end)));
        names.remove_prefix(end == std::string_view::npos ? names.size() : end + 1);
    }
    return object.Bytes();
}

struct Found {
    bool m_bFound;
    settings::Ordinal m_nOrdinal;
    bool operator==(const Found&) const = default;
};

Found Search(CReferenceLookup& lookup, CNameDef& entry) {
    entry.SetOrdinal(0);
    const bool found = lookup.FindAround(entry);
    return {found, entry.GetOrdinal()};
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> files = fuzz::SplitInput(fuzz::AsText(data, size), 2);
    fuzz::WriteFile("n.obj", ObjectWithNames(files[0]));
    const std::string reference = fuzz::WriteFile("r.def", files[1]);

    const char* const words[] = {"/Rr.def", "n.obj"};
    CApplication app(2, words);
    fuzz::Expect(app.GetRun() != 0, "no run over a valid object");
    app.ReadSources();
    {
        CReferenceIndex index(OpenForReading(reference, true), EntryListsOf(app.GetReaders()));
        CReferenceSearch scan(OpenForReading(reference, true));
        for (const auto& reader : app.GetReaders()) {
            for (const auto& entry : reader->GetEntries()) {
                const Found byIndex = Search(index, *entry);
                const Found byScan = Search(scan, *entry);
                fuzz::Expect(byIndex == byScan, "the index and the ring scan disagree");
                entry->SetOrdinal(0);
            }
        }
    }
    fuzz::FinishRun(app);
    return 0;
}
