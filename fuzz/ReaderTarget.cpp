// One reader and the format tests on any bytes, read in memory, under the old
// rules, today's (/N) and those of a 64-bit target (/Win64). Compiled once
// per reader, with ORDSMITH_FUZZ_FORMAT naming its SourceFormat. The reader
// runs whatever the tests say, as the library reader runs the object reader
// on members that no test has looked at.
#include "FuzzSupport.h"
#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "platform/Diagnostic.h"
#include "platform/TextWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    return 0;
}

namespace {

// The bytes of memory that the entries' names take, each byte counted once.
// Names of the same bytes of the file (symbols naming one string of a
// string table, or its suffixes) share one copy, so that the names of the
// string table take no more than the file's size, however many symbols name
// them, and the names of the records (a short name each) no more either: a
// damaged table can wrap its string table back over its records.
std::uint64_t NameBytesHeld(const CEntryList& entries) {
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const auto& entry : entries) {
        const std::string_view name = entry->GetName();
        const auto start = reinterpret_cast<std::uintptr_t>(name.data());
        if (!name.empty())
            spans.emplace_back(start, start + name.size());
    }
    std::sort(spans.begin(), spans.end());
    std::uint64_t held = 0;
    std::uintptr_t covered = 0;
    for (const auto& [start, end] : spans) {
        held += end > std::max(start, covered) ? end - std::max(start, covered) : 0;
        covered = std::max(covered, end);
    }
    return held;
}

constexpr SourceFormat Format = SourceFormat::ORDSMITH_FUZZ_FORMAT;

// What a reading gave: its names, and whether it reported an error.
struct Reading {
    std::vector<std::string> m_names;
    bool m_bError = false;
};

Reading ReadUnder(ByteSpan bytes, const CRunRules& rules) {
    const std::size_t size = bytes.size();
    static_cast<void>(TestFormats(AsChars(bytes).substr(0, LeadingByteCount), rules));
    const std::unique_ptr<CObjectFile> made =
        MakeReader(Format, CFileName::Same("input.obj"), rules);
    CObjectFile& reader = *made;
    CDiagnosticList diagnostics;
    CBinaryInput in(bytes);
    reader.Read(in, diagnostics);
    for (const auto& entry : reader.GetEntries()) {
        const std::string_view name = entry->GetName();
        // Every name comes from the file's bytes and ends at a NUL.
        fuzz::Expect(name.size() <= size, "a name longer than the file");
        fuzz::Expect(name.find('\0') == std::string::npos, "a NUL inside a name");
        fuzz::Expect(entry->GetOrdinal() == 0, "an ordinal from reading alone");
        fuzz::Expect(rules.m_bToday || !entry->IsData(), "a data mark under the old rules");
    }
    fuzz::Expect(NameBytesHeld(reader.GetEntries()) <= 2 * std::uint64_t{size},
                 "names of one string copied apart");
    // Today's rules: at most an error and the one passed-over warning, and
    // no name is too long.
    Reading reading;
    for (const auto& entry : reader.GetEntries())
        reading.m_names.emplace_back(entry->GetName());
    int passedOver = 0;
    for (const CDiagnostic& diagnostic : diagnostics.Get()) {
        reading.m_bError = reading.m_bError || FailsRun(diagnostic.m_nCode);
        const bool passed =
            diagnostic.m_nCode == WarnPassedOver || diagnostic.m_nCode == WarnImportLibrary;
        passedOver += passed ? 1 : 0;
        fuzz::Expect(rules.m_bToday || !passed, "a passed-over warning under the old rules");
        fuzz::Expect(!rules.m_bToday || diagnostic.m_nCode != ErrNameTooLong,
                     "error 4096 under today's rules");
    }
    fuzz::Expect(passedOver <= 1, "more than one passed-over warning for a file");
    CTextWriter out(fuzz::NullStream());
    reader.WriteEntries(out, /*verbose=*/0, /*win32=*/1);
    reader.WriteEntries(out, /*verbose=*/0, /*win32=*/0);
    return reading;
}

// Today's rules tell a library that does not end after a whole member: one
// read without an error, with two more bytes behind it (the last member's
// pad byte and a header cut short, or a header cut short), reports an error
// and keeps every name.
void CheckCutHeaderIsDamage(ByteSpan bytes, const CRunRules& rules, const Reading& whole) {
    if (Format != SourceFormat::CoffArchive || whole.m_bError)
        return;
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.insert(longer.end(), {'/', ' '});
    const Reading cut = ReadUnder(longer, rules);
    fuzz::Expect(cut.m_bError, "a library ending in a cut header read without an error");
    fuzz::Expect(cut.m_names == whole.m_names, "a cut header after a library lost its names");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    static_cast<void>(ReadUnder(bytes, CRunRules{}));
    for (const CRunRules& rules : {CRunRules{true, false}, CRunRules{true, true}})
        CheckCutHeaderIsDamage(bytes, rules, ReadUnder(bytes, rules));
    return 0;
}
