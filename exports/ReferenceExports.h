// The lines of a reference file as today's rules read it, in one pass: its
// export lines (ReadExportLine), the retired lines of exports that left, and
// the module heading each stands under. It gives the ordinals that new names
// must stay above, the names that had one, and each entry's line: the first
// export line in ring order, beginning after the line the previous entry
// found, whose name or internal name is the entry's name or its Win32 form.
#pragma once

#include "build/BuildSettings.h"
#include "exports/KeyTable.h"
#include "exports/ReferenceLine.h"
#include "exports/ReferenceSearch.h"
#include "platform/InputFile.h"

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
    // A line of the modules' part, with the heading it stands under.
    struct Listed : CReferenceLine {
        std::uint32_t m_nModule = NoModule; // in Modules()
    };

    // Reads the open file to its end.
    explicit CReferenceExports(FilePtr file);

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
    void Read(std::string_view line);
    // The export lines of the ring: the header's, then the modules'.
    const CReferenceLine& RingLine(std::size_t at) const {
        return at < m_header.size() ? m_header[at] : m_exports[at - m_header.size()];
    }
    std::size_t RingSize() const { return m_header.size() + m_exports.size(); }
    static bool Names(const CReferenceLine& line, std::string_view name);
    // `both` holds a name as stored and its Win32 form: the first alone when
    // the Win32 form has no key of its own.
    static std::span<const std::string_view> KeysOf(const std::array<std::string_view, 2>& both) {
        return std::span<const std::string_view>(both).first(both[1].empty() ? 1 : 2);
    }
    // Numbers the names of the lines, once, for the entries that are not
    // found at the cursor.
    void NumberNames();
    std::uint32_t Number(std::string_view name) const;
    // The first line of the ring from the cursor on that holds the name
    // numbered `key`, and how far from the cursor it lies.
    bool FirstInRing(std::uint32_t key, std::size_t& line, std::size_t& distance) const;

    settings::Ordinal m_nHighest = 0;
    std::vector<CReferenceLine> m_header;
    std::vector<Listed> m_exports;
    std::vector<Listed> m_retired;
    std::vector<std::string> m_modules;
    std::uint32_t m_nModule = NoModule; // the heading the lines read stand under

    std::size_t m_nCursor = 0; // the ring line the next search begins with
    std::vector<bool> m_taken; // per ring line: an entry found it
    bool m_bNumbered = false;
    CKeyTable m_names;
    // The ring lines that hold each name, in ring order: name k has the lines
    // from m_firstLine[k] to m_firstLine[k + 1] of m_lines.
    std::vector<std::uint32_t> m_firstLine;
    std::vector<std::uint32_t> m_lines;
    // Each name's first retired line, or NoLine.
    std::vector<std::uint32_t> m_firstRetired;
    static constexpr std::uint32_t NoLine = 0xFFFFFFFFu;
};
