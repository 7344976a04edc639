// An index of the reference file that finds, for each entry, the same line
// that the ring search finds (the first line in ring order, beginning where
// the previous entry's search ended, that holds the entry's key or its
// Win32 key), without reading the file around for every name out of order.
//
// The file is read once, line by line as the ring search reads it (a line
// is a piece of the index). A key " name " occurs in a piece exactly when
// the piece has the name as a whole blank-delimited word followed by a
// blank, so the index records, for every word that is some entry's key, the
// pieces that hold it and the ordinal its first occurrence there gives.
// Names that hold a blank, or are empty, are phrases of several words (of
// one empty word) and are found as runs of words the same way.
//
// A reference in the entries' own order (the previous output under /M) needs
// no index: each entry's line is among the next few pieces. So each search
// first reads ahead a few pieces, as the ring search would; only when an
// entry's line is not among them is the index built, once, and it serves
// every entry from then on.
#pragma once

#include "exports/EntryList.h"
#include "exports/reference/KeyTable.h"
#include "exports/reference/ReferencePieces.h"
#include "exports/reference/ReferenceSearch.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CReferenceIndex : public CReferenceLookup {
public:
    // Searches the open reference file for the keys of the entries of
    // `lists`, the modules in order; the lists stay in place while the index
    // is used.
    // `blockSize`: how many bytes each thread reads at a time while the index
    // is built.
    CReferenceIndex(FilePtr file, std::vector<const CEntryList*> lists,
                    std::size_t blockSize = DefaultBlockSize);
    static constexpr std::size_t DefaultBlockSize = std::size_t{1} << 19;

    // One entry's whole search, as CReferenceSearch::FindAround gives it.
    bool FindAround(CNameDef& entry) override;

private:
    // `raw` is the file that `file` owns, kept for reading at positions.
    CReferenceIndex(std::FILE* raw, FilePtr&& file, std::vector<const CEntryList*>&& lists,
                    std::size_t blockSize);

    // The index's lists run to megabytes: they live in large blocks, which
    // cost fewer page faults to fill.
    template <class T> using LargeVector = std::pmr::vector<T>;
    static std::pmr::memory_resource* LargeBlocks();

    struct Occurrence {
        std::uint32_t m_nPiece;
        std::uint32_t m_nOrdinal;
    };
    // The key numbers of one entry, in the order the numbering asks.
    struct EntryKeys {
        const CNameDef* m_pEntry;
        std::uint32_t m_nName;
        std::uint32_t m_nWin32; // NoKey when the Win32 form is the name
    };
    static constexpr std::uint32_t NoKey = CKeyTable::NoKey;
    struct Hit {
        std::uint32_t m_nPiece;
        std::uint32_t m_nOrdinal;
        std::uint32_t m_nDistance;
    };

    // How many pieces a search reads ahead before the index is built.
    static constexpr std::size_t LookAhead = 64;
    // The ring search over the next LookAhead pieces only: true when it
    // found the entry's line (and set its ordinal), as the ring search
    // would; false, with the position back where it began, otherwise.
    bool FindAhead(CNameDef& entry);
    // Reads the whole file into the index; the search for `current` begins
    // at the piece that begins at `position`.
    void Build(std::uint64_t position, const CNameDef& current);
    // Numbers the keys of every entry that words can find.
    void NumberKeys();

    // Calls visit(e, entry) for the entries from `first` to `last`,
    // counted over all lists in order.
    template <class Visit> void ForEntries(std::size_t first, std::size_t last, Visit visit) const;
    // Collects the keys of the entries from `first` to `last` into `keys`
    // from `at` on: each entry's name, then its Win32 form when it has one.
    // `phrases` becomes true when one of them is no word.
    void CollectKeys(std::size_t first, std::size_t last, std::span<std::string_view> keys,
                     std::size_t at, bool& ordinalWords, bool& phrases);
    // Appends the words of each key that is no word to `keys`.
    void AddPhraseWords(LargeVector<std::string_view>& keys);
    // Makes the phrases of those keys from the words' numbers.
    void AddPhrases(std::span<const std::string_view> keys, std::span<const std::uint32_t> ids,
                    std::size_t entryKeys);

    // Whether a key is one word: not empty, no blank in it.
    static bool IsWord(std::string_view key);
    // Reads the file in rounds of one block per thread and scans the blocks
    // of a round side by side.
    void ScanFile();
    // The next block of the file, from a line start to just after a line
    // feed or to the end of the file; `carry` holds the bytes read past it.
    bool ReadBlock(std::string& block, std::string& carry, std::uint64_t& blockStart);
    // Appends one block's pieces and keys to the index's.
    void Append(const CBlockScan& scan, std::uint64_t blockStart);
    void BuildLists();
    // The first piece in ring order from the cursor that holds the key.
    bool FirstInRing(std::uint32_t key, Hit& hit) const;

    std::vector<const CEntryList*> m_lists;
    bool m_bBuilt = false;
    CReferenceSearch m_scan;
    CKeyTable m_keys;
    bool m_bOrdinalWordKeys = false;
    // The keys that are runs of words; the keys numbered m_nWordKeys or
    // more are only their words.
    CPhraseMatcher m_phrases;
    std::uint32_t m_nWordKeys = NoKey;
    // While the keys are numbered: each phrase key's place among the keys,
    // and where its words begin there.
    std::vector<std::pair<std::size_t, std::size_t>> m_phrasePlaces;
    // One element per entry of every list, in order.
    LargeVector<EntryKeys> m_entryKeys;
    std::size_t m_nNextQuery = 0; // the entry that should be asked for next
    // The file, read at positions while the index is built; the ring search
    // owns it.
    std::FILE* m_pFile;
    std::size_t m_nBlockSize;
    std::uint64_t m_nRead = 0; // bytes read so far
    bool m_bReadAll = false;
    // Keys found, with the piece and the ordinal, in piece order.
    LargeVector<std::pair<std::uint32_t, Occurrence>> m_found;
    // Occurrences grouped by key id, in piece order: key k has the
    // occurrences from m_firstOccurrence[k] to m_firstOccurrence[k + 1].
    LargeVector<std::uint32_t> m_firstOccurrence;
    LargeVector<Occurrence> m_occurrences;
    // Byte position where each piece begins, and the end of the file.
    LargeVector<std::uint64_t> m_pieceStarts;
    std::uint64_t m_nEnd = 0;
    // Index of the piece the next search begins with (the piece count at
    // the end of the file).
    std::uint32_t m_nCursor = 0;
};
