// The lines of a reference file as today's rules read it, in one pass: its
// export lines (ReadExportLine), the retired lines of exports that left, and
// the module heading each stands under. It gives the ordinals that new names
// must stay above, the names that had one, and each entry's line: the first
// export line in ring order, beginning after the line the previous entry
// found, whose name or internal name is the entry's name or its Win32 form.
//
// The file is read whole into one buffer, which the lines' names are views
// into, and its parts are read side by side. A reference in the entries'
// order (the previous output) has each entry's line at the cursor; the first
// entry that is not found there numbers the lines' names and every entry's,
// in batches and side by side, so that the searches that follow, in the
// entries' order, only look up where each name's lines lie.
#pragma once

#include "exports/EntryList.h"
#include "exports/reference/KeyTable.h"
#include "exports/reference/ReferenceLine.h"
#include "exports/reference/ReferenceSearch.h"
#include "platform/InputFile.h"
#include "settings/BuildSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A retired line to write: the name and ordinal of an export that left, and
// the module heading it stood under ("" for none).
struct CRetiredExport {
    std::string m_strModule;
    std::string m_strName;
    settings::Ordinal m_nOrdinal = 0;
};

class CReferenceExports : public CReferenceLookup {
public:
    using Export = CReferenceLine;
    static constexpr std::uint32_t NoModule = 0xFFFFFFFFu;
    // A line of the modules' part, with the heading it stands under; its
    // names are views into the text read, which lives as long as this.
    struct Listed : CReferenceLineView {
        std::uint32_t m_nModule = NoModule; // in Modules()
    };

    // Reads the open file to its end. `lists` are the modules' entries, in
    // the order FindAround will be asked for them; they stay in place while
    // this is used. Entries asked in another order are found the same way,
    // only slower.
    explicit CReferenceExports(FilePtr file, std::vector<const CEntryList*> lists = {});
    CReferenceExports(const CReferenceExports&) = delete;
    CReferenceExports& operator=(const CReferenceExports&) = delete;
    CReferenceExports(CReferenceExports&&) = default;
    CReferenceExports& operator=(CReferenceExports&&) = default;

    // The highest ordinal of any export or retired line, the kept header's
    // too; 0 when there is none.
    settings::Ordinal Highest() const { return m_nHighest; }
    // The export lines after the header (the lines up to the one that holds
    // the begin marker, when one does), in file order: the exports that the
    // modules gave.
    const std::vector<Listed>& ModuleExports() const { return m_exports; }
    // The retired lines after the header, in file order.
    const std::vector<Listed>& RetiredLines() const { return m_retired; }
    // The module names of the headings after the header, in file order.
    const std::vector<std::string>& Modules() const { return m_modules; }

    // The export of one line, if it is an export line.
    static std::optional<Export> ParseLine(std::string_view line) { return ReadExportLine(line); }

    // The entry's line: sets its ordinal from it. False when no export line
    // has its name.
    bool FindAround(CNameDef& entry) override;
    // Whether an entry found the i-th line of ModuleExports().
    bool IsTaken(std::size_t i) const {
        return m_taken.size() > m_header.size() + i && m_taken[m_header.size() + i];
    }
    // The first retired line of the name (as stored, or in its Win32 form):
    // its index in RetiredLines().
    std::optional<std::size_t> FindRetired(std::string_view name);

private:
    // What one line of the file is to the reading.
    enum class LineKind : std::uint8_t { Export, Retired, Marker, Heading };
    // Calls visit(kind, line) for each line of a part of the text that
    // means something, in order; a heading's module is the line's name.
    template <class Visit> static void VisitLines(std::string_view part, Visit visit);
    // What one part of the text holds, the lines after its last marker line
    // (all when it has none) counted apart.
    struct PartCounts {
        std::size_t m_nExports = 0;
        std::size_t m_nMarkers = 0;
        std::size_t m_nExportsAfter = 0;
        std::size_t m_nRetiredAfter = 0;
        std::size_t m_nHeadingsAfter = 0;
        settings::Ordinal m_nHighest = 0;
    };
    static PartCounts CountPart(std::string_view part);
    // Where the lines of one part go in the lists, and the state it begins
    // in: in the header (before the file's last marker line) or not.
    struct PartPlaces {
        std::size_t m_nHeader = 0;
        std::size_t m_nExport = 0;
        std::size_t m_nRetired = 0;
        std::size_t m_nHeading = 0;
        std::size_t m_nMarkersLeft = 0; // before the lines after the header
        std::uint32_t m_nModule = NoModule;
    };
    // Sizes the lists and gives each part its places.
    std::vector<PartPlaces> PlaceParts(const std::vector<PartCounts>& counts);
    void FillPart(std::string_view part, PartPlaces places);
    // The export lines of the ring: the header's, then the modules'.
    const CReferenceLineView& RingLine(std::size_t at) const {
        return at < m_header.size() ? m_header[at] : m_exports[at - m_header.size()];
    }
    std::size_t RingSize() const { return m_header.size() + m_exports.size(); }
    static bool Names(const CReferenceLineView& line, std::string_view name);
    // `both` holds a name as stored and its Win32 form: the first alone when
    // the Win32 form has no key of its own.
    static std::span<const std::string_view> KeysOf(const std::array<std::string_view, 2>& both) {
        return std::span<const std::string_view>(both).first(both[1].empty() ? 1 : 2);
    }
    // Numbers the names of the lines, once, for the entries that are not
    // found at the cursor.
    void NumberNames();
    std::uint32_t Number(std::string_view name) const;

    // A ring line that holds a name, with its ordinal.
    struct Holder {
        std::uint32_t m_nLine;
        settings::Ordinal m_nOrdinal;
    };
    // The lines that hold one name: a run of m_lines.
    struct Run {
        std::uint32_t m_nBegin = 0;
        std::uint32_t m_nEnd = 0;
    };
    Run RunOf(std::uint32_t key) const {
        return key == CKeyTable::NoKey ? Run{} : Run{m_firstLine[key], m_firstLine[key + 1]};
    }
    // The numbers of an entry's name and its Win32 form (NoKey for names
    // that no line holds, and for a Win32 form without a key of its own).
    struct EntryKeys {
        const CNameDef* m_pEntry;
        std::uint32_t m_nName;
        std::uint32_t m_nWin32;
    };
    // Gives every entry of m_lists its numbers, the current one's found
    // first.
    void NumberEntries(const CNameDef& current);
    void NumberPart(std::span<EntryKeys> part) const;
    // The first line of a run in ring order from the cursor on, and how far
    // from the cursor it lies.
    bool FirstInRing(Run run, std::size_t& line, std::size_t& distance) const;
    // The nearer of the first lines of the two runs; the first run's line
    // wins a tie.
    std::optional<std::size_t> Nearest(Run name, Run win32) const;
    bool TakeLine(CNameDef& entry, std::size_t line);
    void FetchAheadOf(std::size_t query) const;

    // The file's text, which the lines' names are views into.
    std::vector<char> m_text;
    settings::Ordinal m_nHighest = 0;
    std::vector<CReferenceLineView> m_header;
    std::vector<Listed> m_exports;
    std::vector<Listed> m_retired;
    std::vector<std::string> m_modules;

    std::size_t m_nCursor = 0; // the ring line the next search begins with
    std::vector<bool> m_taken; // per ring line: an entry found it
    bool m_bNumbered = false;
    CKeyTable m_names;
    // The ring lines that hold each name, in ring order: name k has the lines
    // from m_firstLine[k] to m_firstLine[k + 1] of m_lines.
    std::vector<std::uint32_t> m_firstLine;
    std::vector<Holder> m_lines;
    // Each name's first retired line, or NoLine.
    std::vector<std::uint32_t> m_firstRetired;
    static constexpr std::uint32_t NoLine = 0xFFFFFFFFu;

    std::vector<const CEntryList*> m_lists;
    // Once the names are numbered: each entry's numbers, in the order asked,
    // and the next entry that should be asked.
    bool m_bEntriesNumbered = false;
    std::vector<EntryKeys> m_entryKeys;
    std::size_t m_nNextQuery = 0;
};
