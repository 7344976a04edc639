/*
 * Sets each entry's ordinal from its line in the reference file, at first by reading a few lines
 * ahead and, from the first miss on, through an index of the whole file. FindAround drives this: a
 * miss in FindAhead leads to Build, where NumberKeys must run before ScanFile because the block
 * scans look words up among the numbered keys. Blocks are scanned in parallel but appended in file
 * order, and BuildLists then groups the finds by key. Searches share m_nCursor, so the order in
 * which entries are asked decides which line each one gets.
 */
#include "exports/reference/ReferenceIndex.h"

#include "exports/reference/ReferenceLine.h"
#include "platform/InputFile.h"
#include "platform/LargeBlocks.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {
// Below this many entries per thread, threads cost more than they save.
constexpr std::size_t EntriesPerPart = 16384;
} // namespace

// The private constructor takes the file by rvalue reference, so std::move only casts here, and
// get() still sees the stream whichever argument is evaluated first.
CReferenceIndex::CReferenceIndex(FilePtr file, std::vector<const CEntryList*> lists,
                                 std::size_t blockSize)
    : CReferenceIndex(file.get(), std::move(file), std::move(lists), blockSize) {}

// A block size of 0 becomes 1: ReadBlock would otherwise ask for nothing, never see a short read,
// and loop forever.
CReferenceIndex::CReferenceIndex(std::FILE* raw, FilePtr&& file,
                                 std::vector<const CEntryList*>&& lists, std::size_t blockSize)
    : m_lists(std::move(lists)), m_scan(std::move(file)), m_entryKeys(LargeBlocks()), m_pFile(raw),
      m_nBlockSize(std::max<std::size_t>(blockSize, 1)), m_found(LargeBlocks()),
      m_firstOccurrence(LargeBlocks()), m_occurrences(LargeBlocks()), m_pieceStarts(LargeBlocks()) {
}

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
    // The lines read ahead may have been long; the blocks need the memory.
    m_scan.ReleaseLine();
    m_scan.Rewind();
    ScanFile();
    // With pieces at bytes 0, 10 and 25, position 10 gives cursor 1; a position behind the last
    // start gives 3, from where the search wraps to piece 0.
    m_nCursor = static_cast<std::uint32_t>(
        std::lower_bound(m_pieceStarts.begin(), m_pieceStarts.end(), position) -
        m_pieceStarts.begin());
}

// Two parallel passes over the same ranges of entries, one to count keys and one to write them,
// let each part fill its own stretch of `keys` without a lock. Until the last step m_nName and
// m_nWin32 hold places in `keys`, not key numbers.
void CReferenceIndex::NumberKeys() {
    std::size_t entries = 0;
    for (const CEntryList* list : m_lists)
        entries += list->size();
    m_entryKeys.resize(entries);
    const std::size_t parts = PartsFor(entries, EntriesPerPart);
    const auto first = [&](std::size_t part) { return entries * part / parts; };
    // Where each part's keys begin: its entries' names, and the Win32
    // forms of the few that have one of their own.
    std::vector<std::size_t> starts(parts + 1, 0);
    RunParts(parts, [&](std::size_t part) {
        std::size_t count = 0;
        ForEntries(first(part), first(part + 1), [&count](std::size_t, const CNameDef* entry) {
            count += CNameDef::Win32KeyName(entry->GetName()).empty() ? 1 : 2;
        });
        // Two parts with 5 and 7 keys leave {0, 5, 7}, which the sum turns into {0, 5, 12}: part 1
        // writes from 5 on, and the last element is the total.
        starts[part + 1] = count;
    });
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    // All keys first, in entry order, then their numbers in one pass.
    LargeVector<std::string_view> keys(starts.back(), LargeBlocks());
    // One char per part: elements of a vector<bool> share bytes, so several threads could not
    // write them at once.
    std::vector<char> ordinalWords(parts, 0);
    std::vector<char> phraseKeys(parts, 0);
    RunParts(parts, [&](std::size_t part) {
        bool found = false;
        bool phrases = false;
        CollectKeys(first(part), first(part + 1), keys, starts[part], found, phrases);
        ordinalWords[part] = found ? 1 : 0;
        phraseKeys[part] = phrases ? 1 : 0;
    });
    m_bOrdinalWordKeys =
        std::find(ordinalWords.begin(), ordinalWords.end(), 1) != ordinalWords.end();
    const std::size_t entryKeys = keys.size();
    if (std::find(phraseKeys.begin(), phraseKeys.end(), 1) != phraseKeys.end())
        AddPhraseWords(keys);
    LargeVector<std::uint32_t> ids(keys.size(), LargeBlocks());
    m_keys.Assign(keys, ids);
    if (!m_phrasePlaces.empty())
        AddPhrases(keys, ids, entryKeys);
    RunParts(parts, [&](std::size_t part) {
        for (std::size_t e = first(part); e < first(part + 1); ++e) {
            EntryKeys& k = m_entryKeys[e];
            k.m_nName = ids[k.m_nName];
            if (k.m_nWin32 != NoKey)
                k.m_nWin32 = ids[k.m_nWin32];
        }
    });
}

// Splits at every single blank: "a  b" with two blanks gives "a", "" and "b", and the empty key
// gives one empty word. The loop's bound is fixed beforehand because the loop itself makes `keys`
// longer.
void CReferenceIndex::AddPhraseWords(LargeVector<std::string_view>& keys) {
    const std::size_t entryKeys = keys.size();
    for (std::size_t i = 0; i < entryKeys; ++i) {
        if (IsWord(keys[i]))
            continue;
        // A copy of the view, not a reference, since push_back may move the elements.
        const std::string_view phrase = keys[i];
        m_phrasePlaces.push_back({i, keys.size()});
        for (std::size_t word = 0;; ++word) {
            const std::size_t blank = phrase.find(' ', word);
            keys.push_back(phrase.substr(word, blank - word));
            if (blank == std::string_view::npos)
                break;
            word = blank;
        }
        m_bOrdinalWordKeys =
            m_bOrdinalWordKeys ||
            std::any_of(keys.begin() + static_cast<std::ptrdiff_t>(m_phrasePlaces.back().second),
                        keys.end(), IsOrdinalWord);
    }
}

void CReferenceIndex::AddPhrases(std::span<const std::string_view> keys,
                                 std::span<const std::uint32_t> ids, std::size_t entryKeys) {
    // The keys of the entries took the first numbers; the phrases' words
    // that are no entry's key come after them.
    m_nWordKeys = 0;
    for (std::size_t i = 0; i < entryKeys; ++i)
        m_nWordKeys = std::max(m_nWordKeys, ids[i] + 1);
    std::vector<std::uint32_t> words;
    for (std::size_t p = 0; p < m_phrasePlaces.size(); ++p) {
        const auto [key, begin] = m_phrasePlaces[p];
        // A phrase's words end where the next one's begin. If keys 1 and 2 of 3 are "a b" and "c d
        // e", the places are {1, 3} and {2, 5}, and the words lie at 3 to 4 and 5 to 7.
        const std::size_t end =
            p + 1 < m_phrasePlaces.size() ? m_phrasePlaces[p + 1].second : keys.size();
        words.assign(ids.begin() + static_cast<std::ptrdiff_t>(begin),
                     ids.begin() + static_cast<std::ptrdiff_t>(end));
        m_phrases.Add(words, ids[key]);
    }
    m_phrases.Finish();
    m_phrasePlaces.clear();
}

template <class Visit>
void CReferenceIndex::ForEntries(std::size_t first, std::size_t last, Visit visit) const {
    std::size_t e = 0;
    for (const CEntryList* entryList : m_lists) {
        const std::span<const CNameDef* const> list = entryList->Span();
        // `e` is the number of the list's first entry. For entries 4 to 6 over lists of 3 and 5,
        // the first list gives nothing and the second starts at i = 1 and stops before i = 3.
        for (std::size_t i = first > e ? first - e : 0; i < list.size() && e + i < last; ++i)
            visit(e + i, list[i]);
        e += list.size();
        if (e >= last)
            return;
    }
}

void CReferenceIndex::CollectKeys(std::size_t first, std::size_t last,
                                  std::span<std::string_view> keys, std::size_t at,
                                  bool& ordinalWords, bool& phrases) {
    ForEntries(first, last, [&](std::size_t e, const CNameDef* entry) {
        const std::string_view name = entry->GetName();
        const std::string_view win32 = CNameDef::Win32KeyName(name);
        const bool twoKeys = !win32.empty();
        // The name's place comes first and the Win32 form's directly after it, in step with the
        // count of 1 or 2 that NumberKeys made for this entry.
        m_entryKeys[e] = {entry, static_cast<std::uint32_t>(at),
                          twoKeys ? static_cast<std::uint32_t>(at + 1) : NoKey};
        keys[at++] = name;
        // A phrase's words are checked with the phrase's.
        ordinalWords = ordinalWords || (IsWord(name) && IsOrdinalWord(name));
        phrases = phrases || !IsWord(name);
        if (twoKeys) {
            keys[at++] = win32;
            ordinalWords = ordinalWords || (IsWord(win32) && IsOrdinalWord(win32));
            phrases = phrases || !IsWord(win32);
        }
    });
}

// On success the position stays behind the line found, where the next entry's search begins.
// Reading ahead does not wrap at the end of the file; that too counts as a miss.
bool CReferenceIndex::FindAhead(CNameDef& entry) {
    const std::uint64_t start = m_scan.Tell();
    const std::string_view name = entry.GetName();
    const std::string_view win32 = CNameDef::Win32KeyName(name);
    std::string_view piece;
    for (std::size_t n = 0; n < LookAhead && !m_scan.AtEnd() && m_scan.ReadLineView(piece); ++n) {
        if (const auto ordinal = CReferenceSearch::MatchName(piece, name, win32)) {
            entry.SetOrdinal(static_cast<settings::Ordinal>(*ordinal));
            return true;
        }
    }
    // FindAround hands this position to Build as the start of the current entry's search.
    m_scan.Seek(start);
    return false;
}

bool CReferenceIndex::IsWord(std::string_view key) {
    return !key.empty() && key.find(' ') == std::string_view::npos;
}

void CReferenceIndex::ScanFile() {
    // An earlier output has about one line per entry: room for that from
    // the start saves copying the lists as they grow.
    m_found.reserve(m_entryKeys.size() + 64);
    m_pieceStarts.reserve(m_entryKeys.size() + 64);
    const std::size_t parts = PartsFor(m_entryKeys.size(), EntriesPerPart);
    std::vector<CBlockScan> scans(parts,
                                  CBlockScan(m_keys, m_bOrdinalWordKeys, &m_phrases, m_nWordKeys));
    std::vector<std::string> blocks(parts);
    // Carried bytes are fewer than one block, so twice the block size holds them and a full read;
    // only longer lines make a block grow.
    for (std::string& block : blocks)
        block.reserve(2 * m_nBlockSize);
    std::vector<std::uint64_t> starts(parts, 0);
    std::string carry;
    while (!m_bReadAll) {
        std::size_t used = 0;
        while (used < parts && ReadBlock(blocks[used], carry, starts[used]))
            ++used;
        RunParts(used, [&](std::size_t part) { scans[part].Scan(blocks[part]); });
        // Append numbers pieces by how many came before, so the blocks must be added in file
        // order, whichever thread finished first.
        for (std::size_t part = 0; part < used; ++part)
            Append(scans[part], starts[part]);
    }
    m_nEnd = m_nRead;
    // Reading at positions may have moved the stream on some hosts: a seek
    // past the end makes the ring search forget what it buffered.
    m_scan.Seek(m_nEnd + 1);
    BuildLists();
}

// With a block size of 4, "ab\ncd\nef" gives "ab\n" at 0 and carries "c"; then "cd\n" at 4 - 1 =
// 3, carrying "ef"; then "ef" at 8 - 2 = 6, where a read of 0 bytes ends the file.
bool CReferenceIndex::ReadBlock(std::string& block, std::string& carry, std::uint64_t& blockStart) {
    if (m_bReadAll)
        return false;
    blockStart = m_nRead - carry.size();
    block.assign(carry);
    carry.clear();
    // The carried bytes hold no line feed: only what is read is searched.
    while (true) {
        const std::size_t had = block.size();
        block.resize(had + m_nBlockSize);
        const std::size_t got = ReadAt(m_pFile, m_nRead, block.data() + had, m_nBlockSize);
        block.resize(had + got);
        m_nRead += got;
        // A short read counts as the end of the file. The rest is the last block even without a
        // line feed, unless it is empty.
        if (got < m_nBlockSize) {
            m_bReadAll = true;
            return !block.empty();
        }
        // The block ends after its last line feed; a line longer than a
        // block makes the block grow.
        const std::size_t found = std::string_view(block).substr(had).rfind('\n');
        if (found != std::string_view::npos) {
            const std::size_t feed = had + found;
            carry.assign(block, feed + 1);
            block.resize(feed + 1);
            return true;
        }
    }
}

void CReferenceIndex::Append(const CBlockScan& scan, std::uint64_t blockStart) {
    const auto first = static_cast<std::uint32_t>(m_pieceStarts.size());
    // Keeps the piece count below the 32-bit maximum, so piece numbers, the cursor behind the last
    // piece and ring distances all fit.
    if (scan.PieceStarts().size() >= std::numeric_limits<std::uint32_t>::max() - first)
        throw std::length_error("too many reference pieces");
    for (const std::uint32_t start : scan.PieceStarts())
        m_pieceStarts.push_back(blockStart + start);
    for (const CBlockScan::Found& f : scan.Keys())
        m_found.push_back({f.m_nKey, {first + f.m_nPiece, f.m_nOrdinal}});
}

// Groups the occurrences by key, keeping the piece order within each key.
void CReferenceIndex::BuildLists() {
    // A counting sort. Finds for keys 0, 2, 0 among 3 keys count as {0, 2, 0, 1} and sum to {0, 2,
    // 2, 3}: key 0 has places 0 to 1, key 1 none, key 2 place 2.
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

// Leaves `hit` untouched when it returns false; FindAround relies on that for `best`.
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
    // With 10 pieces and the cursor at 7, piece 8 is at distance 1 and piece 2 at 2 + 10 - 7 = 5.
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
    // The entries are asked in the order they were indexed; any other entry
    // has its keys looked up.
    EntryKeys keys{&entry, NoKey, NoKey};
    // An entry asked out of turn does not advance m_nNextQuery, so the expected entry still
    // matches when it comes.
    const bool inOrder =
        m_nNextQuery < m_entryKeys.size() && m_entryKeys[m_nNextQuery].m_pEntry == &entry;
    if (inOrder)
        keys = m_entryKeys[m_nNextQuery++];
    if (!inOrder) {
        keys.m_nName = m_keys.Find(name).value_or(NoKey);
        if (const std::string_view win32 = CNameDef::Win32KeyName(name); !win32.empty())
            keys.m_nWin32 = m_keys.Find(win32).value_or(NoKey);
    }
    // The largest distance stands for no hit: real distances are below the piece count, so a Win32
    // hit beats a name that was not found.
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
    // The next search begins behind this piece. A miss leaves the cursor and the entry's ordinal
    // as they were.
    m_nCursor = best.m_nPiece + 1;
    return true;
}
