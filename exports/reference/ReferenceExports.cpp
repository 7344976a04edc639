#include "exports/reference/ReferenceExports.h"

#include "exports/DefWriter.h"
#include "exports/NameDef.h"
#include "platform/FileSize.h"
#include "platform/LineReader.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
// Below this many bytes of text, or entries, per thread, threads cost more
// than they save.
constexpr std::size_t BytesPerPart = std::size_t{1} << 20;
constexpr std::size_t EntriesPerPart = 16384;
// How many entries ahead the lines of a name are fetched.
constexpr std::size_t FetchAhead = 8;

// The whole text of an open file, read from its start.
std::vector<char> ReadWhole(std::FILE* file) {
    std::vector<char> text;
    if (file == nullptr)
        return text;
    // One byte more than the size, to meet the end in the first read.
    const std::optional<std::uint64_t> size = GetFileSize(file);
    SeekFile(file, 0);
    text.resize(size && *size < std::numeric_limits<std::size_t>::max() / 2
                    ? static_cast<std::size_t>(*size) + 1
                    : BytesPerPart);
    std::size_t filled = 0;
    while (true) {
        filled += std::fread(text.data() + filled, 1, text.size() - filled, file);
        if (filled < text.size())
            break;
        text.resize(2 * text.size());
    }
    text.resize(filled);
    return text;
}

// Where part `p` of `parts` of the text begins: at a line start.
std::size_t PartStart(std::string_view text, std::size_t p, std::size_t parts) {
    if (p == 0)
        return 0;
    if (p == parts)
        return text.size();
    const std::size_t feed = text.find('\n', text.size() / parts * p);
    return feed == std::string_view::npos ? text.size() : feed + 1;
}
} // namespace

CReferenceExports::CReferenceExports(FilePtr file, std::vector<const CEntryList*> lists)
    : m_text(ReadWhole(file.get())), m_lists(std::move(lists)) {
    file.reset();
    // The parts are read twice side by side: once to count their lines, so
    // that the lists are made at their sizes, then to fill them.
    const std::string_view text(m_text.data(), m_text.size());
    const std::size_t parts = PartsFor(text.size(), BytesPerPart);
    const auto partText = [&](std::size_t p) {
        const std::size_t begin = PartStart(text, p, parts);
        return text.substr(begin, PartStart(text, p + 1, parts) - begin);
    };
    std::vector<PartCounts> counts(parts);
    RunParts(parts, [&](std::size_t p) { counts[p] = CountPart(partText(p)); });
    const std::vector<PartPlaces> places = PlaceParts(counts);
    RunParts(parts, [&](std::size_t p) { FillPart(partText(p), places[p]); });
    m_taken.resize(RingSize());
}

template <class Visit> void CReferenceExports::VisitLines(std::string_view part, Visit visit) {
    CLineCutter cutter(part);
    std::size_t start = 0;
    for (std::string_view line; cutter.Next(start, line);) {
        if (line.find(BeginMarker) != std::string_view::npos) {
            visit(LineKind::Marker, CReferenceLineView{});
        } else if (const std::optional<std::string_view> module = HeadingModule(line)) {
            visit(LineKind::Heading, CReferenceLineView{*module, {}, 0, 0});
        } else if (const std::optional<CReferenceLineView> retired = ReadRetiredLineView(line)) {
            visit(LineKind::Retired, *retired);
        } else if (const std::optional<CReferenceLineView> read = ReadExportLineView(line)) {
            visit(LineKind::Export, *read);
        }
    }
}

CReferenceExports::PartCounts CReferenceExports::CountPart(std::string_view part) {
    PartCounts counts;
    VisitLines(part, [&counts](LineKind kind, const CReferenceLineView& line) {
        switch (kind) {
        case LineKind::Marker:
            ++counts.m_nMarkers;
            counts.m_nExportsAfter = counts.m_nRetiredAfter = counts.m_nHeadingsAfter = 0;
            return;
        case LineKind::Heading:
            ++counts.m_nHeadingsAfter;
            return;
        case LineKind::Export:
            ++counts.m_nExports;
            ++counts.m_nExportsAfter;
            break;
        case LineKind::Retired:
            ++counts.m_nRetiredAfter;
            break;
        }
        counts.m_nHighest = std::max(counts.m_nHighest, line.m_nOrdinal);
    });
    return counts;
}

std::vector<CReferenceExports::PartPlaces>
CReferenceExports::PlaceParts(const std::vector<PartCounts>& counts) {
    // What comes before the last marker line is the header: its export
    // lines stay in the ring; its retired lines and headings only counted
    // for the highest ordinal.
    std::size_t last = 0;
    bool marker = false;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        m_nHighest = std::max(m_nHighest, counts[p].m_nHighest);
        if (counts[p].m_nMarkers != 0) {
            last = p;
            marker = true;
        }
    }
    std::vector<PartPlaces> places(counts.size());
    PartPlaces at;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        places[p].m_nHeader = at.m_nHeader;
        if (marker && p < last) {
            places[p].m_nMarkersLeft = std::numeric_limits<std::size_t>::max();
            at.m_nHeader += counts[p].m_nExports;
            continue;
        }
        const PartCounts& part = counts[p];
        places[p].m_nExport = at.m_nExport;
        places[p].m_nRetired = at.m_nRetired;
        places[p].m_nHeading = at.m_nHeading;
        places[p].m_nMarkersLeft = part.m_nMarkers;
        places[p].m_nModule =
            at.m_nHeading == 0 ? NoModule : static_cast<std::uint32_t>(at.m_nHeading - 1);
        at.m_nHeader += part.m_nExports - part.m_nExportsAfter;
        at.m_nExport += part.m_nExportsAfter;
        at.m_nRetired += part.m_nRetiredAfter;
        at.m_nHeading += part.m_nHeadingsAfter;
    }
    if (at.m_nHeader + at.m_nExport >= NoLine || at.m_nRetired >= NoLine)
        throw std::length_error("too many reference lines");
    m_header.resize(at.m_nHeader);
    m_exports.resize(at.m_nExport);
    m_retired.resize(at.m_nRetired);
    m_modules.resize(at.m_nHeading);
    return places;
}

void CReferenceExports::FillPart(std::string_view part, PartPlaces places) {
    VisitLines(part, [&](LineKind kind, const CReferenceLineView& line) {
        const bool header = places.m_nMarkersLeft != 0;
        switch (kind) {
        case LineKind::Marker:
            if (header && --places.m_nMarkersLeft == 0)
                places.m_nModule = NoModule;
            return;
        case LineKind::Heading:
            if (!header) {
                places.m_nModule = static_cast<std::uint32_t>(places.m_nHeading);
                m_modules[places.m_nHeading++] = line.m_strName;
            }
            return;
        case LineKind::Export:
            if (header)
                m_header[places.m_nHeader++] = line;
            else
                m_exports[places.m_nExport++] = {line, places.m_nModule};
            return;
        case LineKind::Retired:
            if (!header)
                m_retired[places.m_nRetired++] = {line, places.m_nModule};
            return;
        }
    });
}

bool CReferenceExports::Names(const CReferenceLineView& line, std::string_view name) {
    return line.m_strName == name || (!line.m_strInternal.empty() && line.m_strInternal == name);
}

void CReferenceExports::NumberNames() {
    if (m_bNumbered)
        return;
    m_bNumbered = true;
    // Each ring line's name (key i for line i), then the internal names,
    // then the retired lines' names.
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> internalOf; // the line of each internal name
    keys.reserve(RingSize() + m_retired.size());
    for (std::size_t at = 0; at < RingSize(); ++at)
        keys.push_back(RingLine(at).m_strName);
    for (std::size_t at = 0; at < RingSize(); ++at) {
        if (!RingLine(at).m_strInternal.empty()) {
            keys.push_back(RingLine(at).m_strInternal);
            internalOf.push_back(static_cast<std::uint32_t>(at));
        }
    }
    const std::size_t ringKeys = keys.size();
    const auto lineOf = [&](std::size_t k) {
        return k < RingSize() ? static_cast<std::uint32_t>(k) : internalOf[k - RingSize()];
    };
    for (const Listed& retired : m_retired)
        keys.push_back(retired.m_strName);
    std::vector<std::uint32_t> ids(keys.size());
    m_names.Assign(keys, ids);
    std::vector<std::string_view>().swap(keys);
    m_firstLine.assign(m_names.Size() + 1, 0);
    for (std::size_t k = 0; k < ringKeys; ++k)
        ++m_firstLine[ids[k] + 1];
    for (std::size_t k = 1; k < m_firstLine.size(); ++k)
        m_firstLine[k] += m_firstLine[k - 1];
    std::vector<std::uint32_t> fill(m_firstLine.begin(), m_firstLine.end() - 1);
    m_lines.resize(ringKeys);
    for (std::size_t k = 0; k < ringKeys; ++k)
        m_lines[fill[ids[k]]++] = {lineOf(k), RingLine(lineOf(k)).m_nOrdinal};
    // Each name's lines in ring order: the lines that hold it as their name
    // are, and so are those that hold it as their internal name, but a name
    // of both kinds has the two runs to merge.
    if (!internalOf.empty())
        for (std::size_t k = 0; k + 1 < m_firstLine.size(); ++k)
            if (m_firstLine[k + 1] - m_firstLine[k] > 1)
                std::sort(m_lines.begin() + m_firstLine[k], m_lines.begin() + m_firstLine[k + 1],
                          [](const Holder& a, const Holder& b) { return a.m_nLine < b.m_nLine; });
    if (m_retired.empty())
        return;
    m_firstRetired.assign(m_names.Size(), NoLine);
    for (std::size_t r = 0; r < m_retired.size(); ++r) {
        std::uint32_t& first = m_firstRetired[ids[ringKeys + r]];
        if (first == NoLine)
            first = static_cast<std::uint32_t>(r);
    }
}

std::uint32_t CReferenceExports::Number(std::string_view name) const {
    return m_names.Find(name).value_or(CKeyTable::NoKey);
}

void CReferenceExports::NumberEntries(const CNameDef& current) {
    m_bEntriesNumbered = true;
    std::size_t entries = 0;
    for (const CEntryList* list : m_lists)
        entries += list->size();
    m_entryKeys.reserve(entries);
    for (const CEntryList* list : m_lists)
        for (const CNameDef* entry : list->Span())
            m_entryKeys.push_back({entry, CKeyTable::NoKey, CKeyTable::NoKey});
    const std::size_t parts = PartsFor(entries, EntriesPerPart);
    RunParts(parts, [&](std::size_t p) {
        const std::size_t first = entries * p / parts;
        NumberPart(
            std::span<EntryKeys>(m_entryKeys).subspan(first, entries * (p + 1) / parts - first));
    });
    // The entries before this one were found at the cursor.
    const auto next =
        std::find_if(m_entryKeys.begin(), m_entryKeys.end(),
                     [&current](const EntryKeys& keys) { return keys.m_pEntry == &current; });
    m_nNextQuery = static_cast<std::size_t>(next - m_entryKeys.begin());
}

void CReferenceExports::NumberPart(std::span<EntryKeys> part) const {
    // A few thousand entries at a time: each one's name, then its Win32
    // form when that has a key of its own.
    constexpr std::size_t Chunk = 4096;
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> found;
    for (std::size_t first = 0; first < part.size(); first += Chunk) {
        const std::span<EntryKeys> chunk =
            part.subspan(first, std::min(Chunk, part.size() - first));
        keys.clear();
        for (const EntryKeys& entry : chunk) {
            const std::string_view name = entry.m_pEntry->GetName();
            keys.push_back(name);
            if (const std::string_view win32 = CNameDef::Win32KeyName(name); !win32.empty())
                keys.push_back(win32);
        }
        found.resize(keys.size());
        m_names.FindAll(keys, found);
        std::size_t at = 0;
        for (EntryKeys& entry : chunk) {
            entry.m_nName = found[at++];
            if (!CNameDef::Win32KeyName(entry.m_pEntry->GetName()).empty())
                entry.m_nWin32 = found[at++];
        }
    }
}

bool CReferenceExports::FirstInRing(Run run, std::size_t& line, std::size_t& distance) const {
    if (run.m_nBegin == run.m_nEnd)
        return false;
    const auto begin = m_lines.begin() + run.m_nBegin;
    const auto end = m_lines.begin() + run.m_nEnd;
    auto it = std::lower_bound(begin, end, m_nCursor,
                               [](const Holder& h, std::size_t c) { return h.m_nLine < c; });
    if (it == end)
        it = begin; // wrap around to the first line
    line = it->m_nLine;
    distance = line >= m_nCursor ? line - m_nCursor : line + RingSize() - m_nCursor;
    return true;
}

std::optional<std::size_t> CReferenceExports::Nearest(Run name, Run win32) const {
    std::size_t line = 0;
    std::size_t distance = 0;
    const bool found = FirstInRing(name, line, distance);
    std::size_t other = 0;
    std::size_t otherDistance = 0;
    // The Win32 form wins only on a line that comes strictly earlier.
    if (FirstInRing(win32, other, otherDistance) && (!found || otherDistance < distance))
        return other;
    return found ? std::optional<std::size_t>(line) : std::nullopt;
}

void CReferenceExports::FetchAheadOf(std::size_t query) const {
    // The names' runs of the entries a few ahead, and the lines of those
    // nearer, whose runs were fetched before.
    const auto fetch = [this](std::size_t at, bool lines) {
        if (at >= m_entryKeys.size())
            return;
        for (const std::uint32_t key : {m_entryKeys[at].m_nName, m_entryKeys[at].m_nWin32}) {
            if (key == CKeyTable::NoKey)
                continue;
            if (lines)
                __builtin_prefetch(m_lines.data() + m_firstLine[key]);
            else
                __builtin_prefetch(m_firstLine.data() + key);
        }
    };
    fetch(query + 2 * FetchAhead, false);
    fetch(query + FetchAhead, true);
}

bool CReferenceExports::TakeLine(CNameDef& entry, std::size_t line) {
    entry.SetOrdinal(RingLine(line).m_nOrdinal);
    m_taken[line] = true;
    m_nCursor = line + 1;
    return true;
}

bool CReferenceExports::FindAround(CNameDef& entry) {
    if (m_nNextQuery < m_entryKeys.size() && m_entryKeys[m_nNextQuery].m_pEntry == &entry) {
        FetchAheadOf(m_nNextQuery);
        const EntryKeys& keys = m_entryKeys[m_nNextQuery++];
        const std::optional<std::size_t> line = Nearest(RunOf(keys.m_nName), RunOf(keys.m_nWin32));
        return line && TakeLine(entry, *line);
    }
    const std::string_view name = entry.GetName();
    const std::string_view win32 = CNameDef::Win32KeyName(name);
    // A reference in the entries' order (the previous output) has the
    // entry's line at the cursor, found without the names' numbers.
    if (m_nCursor < RingSize() &&
        (Names(RingLine(m_nCursor), name) || (!win32.empty() && Names(RingLine(m_nCursor), win32))))
        return TakeLine(entry, m_nCursor);
    if (!m_bEntriesNumbered) {
        NumberNames();
        NumberEntries(entry);
        return FindAround(entry);
    }
    const std::optional<std::size_t> line =
        Nearest(RunOf(Number(name)), win32.empty() ? Run{} : RunOf(Number(win32)));
    return line && TakeLine(entry, *line);
}

std::optional<std::size_t> CReferenceExports::FindRetired(std::string_view name) {
    if (m_retired.empty())
        return std::nullopt;
    NumberNames();
    const std::array<std::string_view, 2> both{name, CNameDef::Win32KeyName(name)};
    for (const std::string_view key : KeysOf(both)) {
        const std::uint32_t number = Number(key);
        if (number != CKeyTable::NoKey && m_firstRetired[number] != NoLine)
            return m_firstRetired[number];
    }
    return std::nullopt;
}
