/*
 * Finds each entry's ordinal in a reference file by a ring search that begins behind the previous
 * hit. While entries follow the file's order, a short read ahead finds them; the first miss builds
 * an index of the whole file. For that, the entries' names become numbered keys, the file's words
 * are matched to them in batches, and the hits are grouped by key in piece order. Later searches
 * use these lists and a piece cursor, except for names that cannot be a single word, which are
 * searched in the file itself.
 */
#include "exports/ReferenceIndex.h"

#include "platform/LargeBlocks.h"
#include "platform/Number.h"

#include <algorithm>
#include <limits>

CReferenceIndex::CReferenceIndex(FilePtr file,
                                 const std::vector<std::unique_ptr<CObjectFile>>& readers)
    : m_readers(readers), m_scan(std::move(file)), m_entryKeys(LargeBlocks()),
      m_found(LargeBlocks()), m_firstOccurrence(LargeBlocks()), m_occurrences(LargeBlocks()),
      m_pieceStarts(LargeBlocks()) {}

std::pmr::memory_resource* CReferenceIndex::LargeBlocks() {
    return &CLargeBlockResource::Get();
}

void CReferenceIndex::Build(std::uint64_t position, const CNameDef& current) {
    m_bBuilt = true;
    NumberKeys();
    // The entries before this one were found ahead of the index.
    const auto next =
        std::find_if(m_entryKeys.begin(), m_entryKeys.end(),
                     [&current](const EntryKeys& k) { return k.m_pEntry == &current; });
    m_nNextQuery = static_cast<std::size_t>(next - m_entryKeys.begin());
    m_scan.Rewind();
    ScanFile();
    // Turns the byte position, taken before the rewind, into a piece number, which needs the
    // starts that ScanFile collected: with starts 0, 40 and 90, position 40 gives piece 1.
    m_nCursor = static_cast<std::uint32_t>(
        std::lower_bound(m_pieceStarts.begin(), m_pieceStarts.end(), position) -
        m_pieceStarts.begin());
}

void CReferenceIndex::NumberKeys() {
    std::size_t entries = 0;
    for (const auto& reader : m_readers)
        entries += reader->GetEntries().size();
    // All keys first, in entry order, then their numbers in one pass.
    LargeVector<std::string_view> keys(LargeBlocks());
    keys.reserve(entries * 2);
    m_entryKeys.reserve(entries);
    for (const auto& reader : m_readers) {
        for (const auto& entry : reader->GetEntries()) {
            const std::string_view name = entry->GetName();
            if (!IndexedByWords(name))
                continue;
            const std::string_view win32 = CNameDef::Win32Name(name);
            const bool twoKeys = name.size() > 1 && win32.size() != name.size();
            // Until the numbers are known, both fields hold places in `keys`; the last loop
            // replaces them. If "_f" comes when `keys` holds one name, it gets places 1 and 2, for
            // "_f" and "f".
            m_entryKeys.push_back({entry, static_cast<std::uint32_t>(keys.size()),
                                   twoKeys ? static_cast<std::uint32_t>(keys.size() + 1) : NoKey});
            keys.push_back(name);
            if (twoKeys)
                keys.push_back(win32);
            m_bOrdinalWordKeys =
                m_bOrdinalWordKeys || IsOrdinalWord(name) || (twoKeys && IsOrdinalWord(win32));
        }
    }
    LargeVector<std::uint32_t> ids(keys.size(), LargeBlocks());
    m_keys.Assign(keys, ids);
    for (EntryKeys& e : m_entryKeys) {
        e.m_nName = ids[e.m_nName];
        if (e.m_nWin32 != NoKey)
            e.m_nWin32 = ids[e.m_nWin32];
    }
}

bool CReferenceIndex::FindAhead(CNameDef& entry) {
    const std::uint64_t start = m_scan.Tell();
    const std::string_view name = entry.GetName();
    m_strKey.assign(1, ' ').append(name).append(1, ' ');
    // Cleared first, since the member still holds the key of the entry before.
    m_strWin32Key.clear();
    if (name.size() > 1 && CNameDef::Win32Name(name).size() != name.size())
        m_strWin32Key.assign(1, ' ').append(CNameDef::Win32Name(name)).append(1, ' ');
    for (std::size_t n = 0; n < LookAhead && !m_scan.AtEnd() && m_scan.ReadPiece(m_strLine); ++n) {
        if (const auto ordinal = CReferenceSearch::MatchLine(m_strLine, m_strKey, m_strWin32Key)) {
            entry.SetOrdinal(static_cast<settings::Ordinal>(*ordinal));
            // The scan stays behind the matched piece, where the next entry's search begins.
            return true;
        }
    }
    // Back to where this search began: Build takes the position as the ring's starting point.
    m_scan.Seek(start);
    return false;
}

// Words are cut at blanks and empty ones passed over, so neither an empty name nor one with a
// blank could ever equal a word.
bool CReferenceIndex::IndexedByWords(std::string_view name) {
    return !name.empty() && name.find(' ') == std::string_view::npos;
}

// Words such as "@12", which every export line of an earlier output holds,
// are looked up only when some key has that form.
bool CReferenceIndex::IsOrdinalWord(std::string_view word) {
    return word.size() > 1 && word[0] == '@' && word[1] >= '0' && word[1] <= '9';
}

// Guesses that the file lists the entries in their order, which spares a table lookup. The guess
// moves on only when a word matches; a wrong guess costs no more than time, because NoKey sends
// the word to the table.
std::uint32_t CReferenceIndex::ExpectedKey(std::string_view word) {
    if (m_nExpectedWord >= m_entryKeys.size())
        return NoKey;
    const EntryKeys& expected = m_entryKeys[m_nExpectedWord];
    const std::string_view name = expected.m_pEntry->GetName();
    if (word == name) {
        ++m_nExpectedWord;
        return expected.m_nName;
    }
    if (expected.m_nWin32 != NoKey && word == CNameDef::Win32Name(name)) {
        ++m_nExpectedWord;
        return expected.m_nWin32;
    }
    return NoKey;
}

void CReferenceIndex::ScanFile() {
    // An earlier output has about one line per entry: room for that from
    // the start saves copying the lists as they grow.
    m_found.reserve(m_entryKeys.size() + 64);
    m_pieceStarts.reserve(m_entryKeys.size() + 64);
    std::string line;
    while (true) {
        const std::uint64_t start = m_scan.Tell();
        if (!m_scan.ReadPiece(line))
            break;
        m_pieceStarts.push_back(start);
        QueueWords(line, static_cast<std::uint32_t>(m_pieceStarts.size() - 1));
        if (m_queued.size() >= QueueLength)
            LookUpQueued();
        if (m_scan.AtEnd())
            break;
    }
    LookUpQueued();
    // Where the file search starts when the cursor is behind the last piece.
    m_nEnd = m_scan.Tell();
    BuildLists();
}

// Queues every word of the piece that is followed by a blank: only such a
// word can be a key with its blanks.
void CReferenceIndex::QueueWords(std::string_view line, std::uint32_t piece) {
    // Words are kept as offsets, not views, because appending later pieces can move the text.
    const auto base = static_cast<std::uint32_t>(m_strQueued.size());
    m_strQueued.append(line);
    const auto end = static_cast<std::uint32_t>(m_strQueued.size());
    std::size_t blank = 0; // the line always begins with a blank
    while (true) {
        const std::size_t next = line.find(' ', blank + 1);
        if (next == std::string_view::npos)
            return;
        const std::string_view word = line.substr(blank + 1, next - blank - 1);
        const auto start = static_cast<std::uint32_t>(base + blank + 1);
        blank = next;
        if (word.empty() || (!m_bOrdinalWordKeys && IsOrdinalWord(word)))
            continue;
        m_queued.push_back(
            {piece, start, static_cast<std::uint32_t>(word.size()), base, end, ExpectedKey(word)});
    }
}

// The first loop gathers the words without a key, the second takes the answers in the same order,
// so both must test m_nKey alike. Hits are recorded in queue order, which keeps the piece numbers
// in m_found ascending; Record and the binary searches rely on that.
void CReferenceIndex::LookUpQueued() {
    const std::string_view text = m_strQueued;
    m_lookUps.clear();
    for (const QueuedWord& w : m_queued) {
        if (w.m_nKey == NoKey)
            m_lookUps.push_back(text.substr(w.m_nStart, w.m_nLength));
    }
    m_lookedUp.resize(m_lookUps.size());
    m_keys.FindAll(m_lookUps, m_lookedUp);
    std::size_t looked = 0;
    for (const QueuedWord& w : m_queued) {
        const std::uint32_t key = w.m_nKey != NoKey ? w.m_nKey : m_lookedUp[looked++];
        // The offset passed on is just behind the word's blank: in " f @12 " the word starts at 1
        // with length 1, so the search for "@" begins at 3.
        if (key != NoKey)
            Record(text.substr(w.m_nPieceStart, w.m_nPieceEnd - w.m_nPieceStart),
                   w.m_nStart - w.m_nPieceStart + w.m_nLength + 1, w.m_nPiece, key);
    }
    m_queued.clear();
    m_strQueued.clear();
}

// Records a key that stands in the piece, once per piece, with the ordinal
// its first occurrence gives (the number after the first "@" behind it).
void CReferenceIndex::Record(std::string_view piece, std::size_t afterWord,
                             std::uint32_t pieceNumber, std::uint32_t key) {
    if (pieceNumber != m_nFoundPiece) {
        m_nFoundPiece = pieceNumber;
        m_nFirstOfPiece = m_found.size();
    }
    const bool seen = std::any_of(m_found.begin() + static_cast<std::ptrdiff_t>(m_nFirstOfPiece),
                                  m_found.end(), [&](const auto& f) { return f.first == key; });
    if (seen)
        return;
    // Starting behind the word passes over an "@" inside the name: "_f@4 @7" gives 7, not 4.
    const std::size_t sign = piece.find('@', afterWord);
    const std::uint32_t ordinal =
        sign == std::string_view::npos
            ? 0u
            : ReadNumber(piece.substr(sign + 1), settings::SkipAllWhiteSpace);
    m_found.push_back({key, {pieceNumber, ordinal}});
}

// Groups the occurrences by key, keeping the piece order within each key.
void CReferenceIndex::BuildLists() {
    // Counts shifted by one place, then summed: hits for keys 1, 0, 1 give 0, 1, 2 and then 0, 1,
    // 3, so key 1 has places 1 and 2.
    m_firstOccurrence.assign(m_keys.Size() + 1, 0);
    for (const auto& f : m_found)
        ++m_firstOccurrence[f.first + 1];
    for (std::size_t k = 1; k < m_firstOccurrence.size(); ++k)
        m_firstOccurrence[k] += m_firstOccurrence[k - 1];
    LargeVector<std::uint32_t> fill(m_firstOccurrence.begin(), m_firstOccurrence.end() - 1,
                                    LargeBlocks());
    m_occurrences.resize(m_found.size());
    for (const auto& f : m_found)
        m_occurrences[fill[f.first]++] = f.second;
    m_found.clear();
    m_found.shrink_to_fit();
}

bool CReferenceIndex::FirstInRing(std::uint32_t key, Hit& hit) const {
    if (key == NoKey)
        return false;
    const auto begin = m_occurrences.begin() + m_firstOccurrence[key];
    const auto end = m_occurrences.begin() + m_firstOccurrence[key + 1];
    if (begin == end)
        return false;
    auto it = std::lower_bound(begin, end, m_nCursor,
                               [](const Occurrence& o, std::uint32_t c) { return o.m_nPiece < c; });
    if (it == end)
        it = begin; // wrap around to the first occurrence
    const auto pieces = static_cast<std::uint32_t>(m_pieceStarts.size());
    // With 10 pieces and the cursor at 8, piece 3 lies 3 + 10 - 8 = 5 ahead.
    hit = {it->m_nPiece, it->m_nOrdinal,
           it->m_nPiece >= m_nCursor ? it->m_nPiece - m_nCursor
                                     : it->m_nPiece + pieces - m_nCursor};
    return true;
}

bool CReferenceIndex::FindAround(CNameDef& entry) {
    if (!m_bBuilt) {
        if (FindAhead(entry))
            return true;
        Build(m_scan.Tell(), entry);
    }
    const std::string_view name = entry.GetName();
    if (!IndexedByWords(name))
        return FindByScan(entry);
    // The entries are asked in the order they were indexed; any other entry
    // has its keys looked up.
    EntryKeys keys{&entry, NoKey, NoKey};
    // An entry asked out of turn leaves the position alone, so the expected one can still match
    // later.
    if (m_nNextQuery < m_entryKeys.size() && m_entryKeys[m_nNextQuery].m_pEntry == &entry) {
        keys = m_entryKeys[m_nNextQuery++];
    } else {
        keys.m_nName = m_keys.Find(name).value_or(NoKey);
        if (name.size() > 1 && CNameDef::Win32Name(name).size() != name.size())
            keys.m_nWin32 = m_keys.Find(CNameDef::Win32Name(name)).value_or(NoKey);
    }
    // FirstInRing leaves `best` alone when it finds nothing, so the largest distance then lets a
    // Win32 hit win.
    Hit best{0, 0, std::numeric_limits<std::uint32_t>::max()};
    bool found = FirstInRing(keys.m_nName, best);
    Hit win32{};
    // The stored name's key is tried first on a line, so the Win32 key wins
    // only on a piece that comes strictly earlier in the ring.
    if (FirstInRing(keys.m_nWin32, win32) && win32.m_nDistance < best.m_nDistance) {
        best = win32;
        found = true;
    }
    if (!found)
        return false;
    entry.SetOrdinal(static_cast<settings::Ordinal>(best.m_nOrdinal));
    // May equal the number of pieces; the next search then wraps to the first. A miss leaves the
    // cursor where it was.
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
    // Brings the cursor level with the scan, so that the next search through the lists goes on
    // behind this hit.
    m_nCursor = static_cast<std::uint32_t>(
        std::lower_bound(m_pieceStarts.begin(), m_pieceStarts.end(), position) -
        m_pieceStarts.begin());
    return true;
}
