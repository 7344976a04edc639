// The reference search and the kept header. The input holds the names of an
// object, one a line, and after a line "%%" the reference file. The object
// is read, and each entry's search runs twice, by the index and by the plain
// ring scan, which must find the same line; then the run numbers the
// entries with the reference, keeps its header lines and writes the text to
// a stream that discards it. Each reference line is also read by the one
// reading of export lines, which must agree with the ring search on a line
// whose name is followed by a blank, and whose export must come back from
// its retired line; then the same run goes under today's rules, whose
// output, read as a reference in its turn, holds every ordinal of the first
// reference's export and retired lines. The one reading finds the same
// lines whether the entries are given to it beforehand or not.
#include "FinishRun.h"
#include "FuzzSupport.h"
#include "app/Application.h"
#include "exports/DefWriter.h"
#include "exports/reference/ReferenceExports.h"
#include "exports/reference/ReferenceIndex.h"
#include "exports/reference/ReferenceLine.h"
#include "exports/reference/ReferenceSearch.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "support/CoffBuilder.h"

#include <cstdint>
#include <set>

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

// One line by the one reading: where the ring search finds the line's first
// word with blanks before it and a blank after it (no "=" behind it, no
// quote, no statement), it reads the line's ordinal; an export comes back
// from its retired line.
void CheckReading(std::string_view line) {
    const std::optional<CReferenceLine> read = ReadExportLine(line);
    if (!read)
        return;
    const std::string_view text = CutComment(line);
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    const std::size_t end = at + read->m_strName.size();
    if (text.substr(at, read->m_strName.size()) == read->m_strName && end < text.size() &&
        text[end] == ' ' && text[at] != '"' && read->m_strInternal.empty() &&
        text.find('=', end) == std::string_view::npos) {
        std::string piece(1, ' ');
        piece += text;
        const auto searched =
            CReferenceSearch::MatchLine(piece, CReferenceSearch::Key(read->m_strName), "");
        fuzz::Expect(searched && static_cast<settings::Ordinal>(*searched) == read->m_nOrdinal,
                     "the one reading and the ring search read another ordinal");
    }
    const std::optional<CReferenceLine> back =
        ReadRetiredLine(RetiredLineText(read->m_strName, read->m_nOrdinal));
    fuzz::Expect(back && back->m_strName == read->m_strName && back->m_nOrdinal == read->m_nOrdinal,
                 "a retired line does not give its export back");
}

// Whether every entry's export line reads back as its name and ordinal.
bool ExportLinesReadBack(const CApplication& app) {
    const bool win32 = app.GetTarget() == TargetWin32;
    for (const auto& reader : app.GetReaders())
        for (const CNameDef* entry : reader->GetEntries()) {
            const std::string_view name = entry->GetName();
            // A name that holds the begin marker makes its line the marker.
            if (name.find(BeginMarker) != std::string_view::npos)
                return false;
            if (entry->HasOrdinal() == 0)
                continue;
            const std::optional<CReferenceLine> line =
                ReadExportLine(win32 ? entry->GetExportText32() : entry->GetExportText16());
            if (!line || line->m_strName != (win32 ? CNameDef::Win32Name(name) : name) ||
                line->m_nOrdinal != entry->GetOrdinal())
                return false;
        }
    return true;
}

// The ordinals of every export and retired line of a reference file.
std::set<settings::Ordinal> HeldOrdinals(const std::string& file) {
    const CReferenceExports exports(OpenForReading(file, true));
    std::set<settings::Ordinal> held;
    for (const auto& line : exports.ModuleExports())
        held.insert(line.m_nOrdinal);
    for (const auto& line : exports.RetiredLines())
        held.insert(line.m_nOrdinal);
    return held;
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
    {
        // The one reading with the entries given beforehand, and asked one
        // by one.
        CReferenceExports listed(OpenForReading(reference, true), EntryListsOf(app.GetReaders()));
        CReferenceExports asked(OpenForReading(reference, true));
        for (const auto& reader : app.GetReaders()) {
            for (const auto& entry : reader->GetEntries()) {
                const Found byList = Search(listed, *entry);
                const Found byName = Search(asked, *entry);
                fuzz::Expect(byList == byName,
                             "the one reading finds other lines for entries given beforehand");
                entry->SetOrdinal(0);
            }
        }
    }
    fuzz::FinishRun(app);

    for (std::string_view text = files[1]; !text.empty();) {
        const std::size_t end = text.find('\n');
        CheckReading(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (!settings::Is16Bit) {
        // Today's rules, twice: no ordinal of the reference's module lines
        // is lost from one output to the next.
        const char* const today[] = {"/N", "/Rr.def", "/Ot.def", "n.obj"};
        CApplication first(4, today);
        if (first.GetRun() != 0) {
            first.Run();
            // Names that no export line can hold (empty ones, blanks,
            // keywords, the marker's text) are another matter: only outputs
            // whose lines read back are checked.
            if (ExportLinesReadBack(first)) {
                const std::set<settings::Ordinal> after = HeldOrdinals(fuzz::InScratch("t.def"));
                for (const settings::Ordinal ordinal : HeldOrdinals(reference))
                    fuzz::Expect(after.count(ordinal) != 0, "an ordinal of the reference was lost");
            }
        }
    }
    return 0;
}
