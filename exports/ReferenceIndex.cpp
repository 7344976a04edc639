#include "exports/ReferenceIndex.h"

#include "platform/Number.h"

#include <algorithm>
#include <limits>

CReferenceIndex::CReferenceIndex(FilePtr file,
                                 const std::vector<std::unique_ptr<CObjectFile>>& readers)
    : m_scan(std::move(file)) {
    for (const auto& reader : readers) {
        for (const auto& entry : reader->GetEntries()) {
            const std::string_view name = entry->GetName();
            if (!IndexedByWords(name))
                continue;
            AddKey(name);
            if (name.size() > 1)
                AddKey(CNameDef::Win32Name(name));
        }
    }
    ScanFile();
}

bool CReferenceIndex::IndexedByWords(std::string_view name) {
    return !name.empty() && name.find(' ') == std::string_view::npos;
}

void CReferenceIndex::AddKey(std::string_view key) {
    m_keys.emplace(key, static_cast<std::uint32_t>(m_keys.size()));
}

void CReferenceIndex::ScanFile() {
    std::vector<std::pair<std::uint32_t, Occurrence>> found;
    std::string line;
    while (true) {
        const std::uint64_t start = m_scan.Tell();
        if (!m_scan.ReadPiece(line))
            break;
        m_pieceStarts.push_back(start);
        ScanPiece(line, static_cast<std::uint32_t>(m_pieceStarts.size() - 1), found);
        if (m_scan.AtEnd())
            break;
    }
    m_nEnd = m_scan.Tell();
    BuildLists(found);
}

// Records every key that stands in the piece as a word followed by a blank,
// once per piece, with the ordinal its first occurrence gives.
void CReferenceIndex::ScanPiece(std::string_view line, std::uint32_t piece,
                                std::vector<std::pair<std::uint32_t, Occurrence>>& found) {
    const std::size_t firstOfPiece = found.size();
    std::size_t blank = 0; // the line always begins with a blank
    while (true) {
        const std::size_t next = line.find(' ', blank + 1);
        if (next == std::string_view::npos)
            return;
        const std::string_view word = line.substr(blank + 1, next - blank - 1);
        blank = next;
        if (word.empty())
            continue;
        const auto key = m_keys.find(word);
        if (key == m_keys.end())
            continue;
        const bool seen =
            std::any_of(found.begin() + static_cast<std::ptrdiff_t>(firstOfPiece), found.end(),
                        [&](const auto& f) { return f.first == key->second; });
        if (seen)
            continue;
        const std::size_t sign = line.find('@', next + 1);
        const std::uint32_t ordinal =
            sign == std::string_view::npos
                ? 0u
                : ReadNumber(line.substr(sign + 1), settings::SkipAllWhiteSpace);
        found.push_back({key->second, {piece, ordinal}});
    }
}

// Groups the occurrences by key, keeping the piece order within each key.
void CReferenceIndex::BuildLists(std::vector<std::pair<std::uint32_t, Occurrence>>& found) {
    m_firstOccurrence.assign(m_keys.size() + 1, 0);
    for (const auto& f : found)
        ++m_firstOccurrence[f.first + 1];
    for (std::size_t k = 1; k < m_firstOccurrence.size(); ++k)
        m_firstOccurrence[k] += m_firstOccurrence[k - 1];
    std::vector<std::uint32_t> fill(m_firstOccurrence.begin(), m_firstOccurrence.end() - 1);
    m_occurrences.resize(found.size());
    for (const auto& f : found)
        m_occurrences[fill[f.first]++] = f.second;
    found.clear();
    found.shrink_to_fit();
}

bool CReferenceIndex::FirstInRing(std::string_view key, Hit& hit) const {
    const auto id = m_keys.find(key);
    if (id == m_keys.end())
        return false;
    const auto begin = m_occurrences.begin() + m_firstOccurrence[id->second];
    const auto end = m_occurrences.begin() + m_firstOccurrence[id->second + 1];
    if (begin == end)
        return false;
    auto it = std::lower_bound(begin, end, m_nCursor,
                               [](const Occurrence& o, std::uint32_t c) { return o.m_nPiece < c; });
    if (it == end)
        it = begin; // wrap around to the first occurrence
    const auto pieces = static_cast<std::uint32_t>(m_pieceStarts.size());
    hit = {it->m_nPiece, it->m_nOrdinal,
           it->m_nPiece >= m_nCursor ? it->m_nPiece - m_nCursor
                                     : it->m_nPiece + pieces - m_nCursor};
    return true;
}

bool CReferenceIndex::FindAround(CNameDef& entry) {
    const std::string_view name = entry.GetName();
    if (!IndexedByWords(name))
        return FindByScan(entry);
    Hit best{0, 0, std::numeric_limits<std::uint32_t>::max()};
    bool found = FirstInRing(name, best);
    Hit win32{};
    // The stored name's key is tried first on a line, so the Win32 key wins
    // only on a piece that comes strictly earlier in the ring.
    if (name.size() > 1 && CNameDef::Win32Name(name).size() != name.size() &&
        FirstInRing(CNameDef::Win32Name(name), win32) && win32.m_nDistance < best.m_nDistance) {
        best = win32;
        found = true;
    }
    if (!found)
        return false;
    entry.SetOrdinal(static_cast<settings::Ordinal>(best.m_nOrdinal));
    m_nCursor = best.m_nPiece + 1;
    return true;
}

// The ring search on the file itself, from the cursor's piece.
bool CReferenceIndex::FindByScan(CNameDef& entry) {
    const auto pieces = static_cast<std::uint32_t>(m_pieceStarts.size());
    m_scan.Seek(m_nCursor < pieces ? m_pieceStarts[m_nCursor] : m_nEnd);
    if (!m_scan.FindAround(entry))
        return false;
    const std::uint64_t position = m_scan.Tell();
    m_nCursor = static_cast<std::uint32_t>(
        std::lower_bound(m_pieceStarts.begin(), m_pieceStarts.end(), position) -
        m_pieceStarts.begin());
    return true;
}
