/*
 * Reads a reference file once into lists held in memory and answers the entries' searches from
 * them. A search first compares the export line at the cursor; when that fails, the names are
 * numbered once into an index that export and retired searches share. Each hit moves the cursor
 * behind its line, so results depend on the order in which entries are asked.
 */
#include "exports/ReferenceExports.h"

#include "exports/DefWriter.h"
#include "exports/NameDef.h"
#include "platform/LineReader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

CReferenceExports::CReferenceExports(FilePtr file) {
    CLineReader reader(std::move(file));
    std::string_view line;
    std::string scratch;
    while (reader.ReadLineView(line, scratch))
        Read(line);
}

void CReferenceExports::Read(std::string_view line) {
    if (line.find(BeginMarker) != std::string_view::npos) {
        // What came before is the header: its export lines stay in the ring;
        // its retired lines only counted for the highest ordinal.
        for (Listed& listed : m_exports)
            m_header.push_back(std::move(static_cast<CReferenceLine&>(listed)));
        // The highest ordinal is kept. A further marker appends the lines since the last one to
        // the header, so ring order stays file order.
        m_exports.clear();
        m_retired.clear();
        m_modules.clear();
        // Module numbers are indexes into the list just emptied; an old one would put the next
        // lines under a wrong heading.
        m_nModule = NoModule;
        return;
    }
    if (const std::optional<std::string_view> module = HeadingModule(line)) {
        m_nModule = static_cast<std::uint32_t>(m_modules.size());
        m_modules.emplace_back(*module);
        return;
    }
    std::optional<CReferenceLine> read = ReadRetiredLine(line);
    // Chosen before the export reading below, after which `read` no longer tells the two kinds
    // apart.
    std::vector<Listed>& list = read ? m_retired : m_exports;
    if (!read)
        read = ReadExportLine(line);
    if (!read)
        return;
    m_nHighest = std::max(m_nHighest, read->m_nOrdinal);
    // Keeps every line number below NoLine, which marks a name without a retired line.
    if (list.size() >= NoLine - m_header.size())
        throw std::length_error("too many reference lines");
    list.push_back({std::move(*read), m_nModule});
}

// The test for an empty internal name keeps an empty name from matching lines that have none.
bool CReferenceExports::Names(const CReferenceLine& line, std::string_view name) {
    return line.m_strName == name || (!line.m_strInternal.empty() && line.m_strInternal == name);
}

void CReferenceExports::NumberNames() {
    if (m_bNumbered)
        return;
    m_bNumbered = true;
    // Each ring line's name and internal name, then the retired lines' names.
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> lineOf;
    for (std::size_t at = 0; at < RingSize(); ++at) {
        const CReferenceLine& line = RingLine(at);
        keys.push_back(line.m_strName);
        lineOf.push_back(static_cast<std::uint32_t>(at));
        if (!line.m_strInternal.empty()) {
            keys.push_back(line.m_strInternal);
            lineOf.push_back(static_cast<std::uint32_t>(at));
        }
    }
    // Keys from here on are retired names: they get numbers too, but no ring lines, so a name that
    // is only retired has an empty range.
    const std::size_t ringKeys = keys.size();
    for (const Listed& retired : m_retired)
        keys.push_back(retired.m_strName);
    std::vector<std::uint32_t> ids(keys.size());
    m_names.Assign(keys, ids);
    // Counts, then running sums: for keys numbered 0, 1, 0 the counts 0, 2, 1 become the starts 0,
    // 2, 3, so name 0 has places 0 and 1 of m_lines and name 1 has place 2.
    m_firstLine.assign(m_names.Size() + 1, 0);
    for (std::size_t k = 0; k < ringKeys; ++k)
        ++m_firstLine[ids[k] + 1];
    for (std::size_t k = 1; k < m_firstLine.size(); ++k)
        m_firstLine[k] += m_firstLine[k - 1];
    std::vector<std::uint32_t> fill(m_firstLine.begin(), m_firstLine.end() - 1);
    m_lines.resize(ringKeys);
    for (std::size_t k = 0; k < ringKeys; ++k)
        m_lines[fill[ids[k]]++] = lineOf[k];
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

bool CReferenceExports::FirstInRing(std::uint32_t key, std::size_t& line,
                                    std::size_t& distance) const {
    if (key == CKeyTable::NoKey || m_firstLine[key] == m_firstLine[key + 1])
        return false;
    const auto begin = m_lines.begin() + m_firstLine[key];
    const auto end = m_lines.begin() + m_firstLine[key + 1];
    auto it = std::lower_bound(begin, end, m_nCursor);
    if (it == end)
        it = begin; // wrap around to the first line
    line = *it;
    distance = line >= m_nCursor ? line - m_nCursor : line + RingSize() - m_nCursor;
    return true;
}

bool CReferenceExports::FindAround(CNameDef& entry) {
    const std::string_view name = entry.GetName();
    const std::string_view win32 = CNameDef::Win32KeyName(name);
    // A reference in the entries' order (the previous output) has the
    // entry's line at the cursor, found without the names' numbers.
    std::size_t found = m_nCursor;
    // A match here has distance 0, which no other line can beat, so the index is not needed. After
    // a hit on the last line the cursor equals the ring's size, hence the test before the access.
    if (m_nCursor >= RingSize() || !(Names(RingLine(m_nCursor), name) ||
                                     (!win32.empty() && Names(RingLine(m_nCursor), win32)))) {
        NumberNames();
        std::size_t best = std::numeric_limits<std::size_t>::max();
        bool any = false;
        // The Win32 form wins only on a line that comes strictly earlier.
        const std::array<std::string_view, 2> both{name, win32};
        for (const std::string_view key : KeysOf(both)) {
            std::size_t line = 0;
            std::size_t distance = 0;
            if (FirstInRing(Number(key), line, distance) && distance < best) {
                best = distance;
                found = line;
                any = true;
            }
        }
        if (!any)
            return false;
    }
    entry.SetOrdinal(RingLine(found).m_nOrdinal);
    m_taken.resize(RingSize());
    m_taken[found] = true;
    m_nCursor = found + 1;
    return true;
}

std::optional<std::size_t> CReferenceExports::FindRetired(std::string_view name) {
    if (m_retired.empty())
        return std::nullopt;
    // The index may still be missing here, when each entry so far was found at the cursor.
    NumberNames();
    const std::array<std::string_view, 2> both{name, CNameDef::Win32KeyName(name)};
    // The cursor plays no part: a retired line of the stored name wins even over an earlier one of
    // the Win32 form.
    for (const std::string_view key : KeysOf(both)) {
        const std::uint32_t number = Number(key);
        if (number != CKeyTable::NoKey && m_firstRetired[number] != NoLine)
            return m_firstRetired[number];
    }
    return std::nullopt;
}
