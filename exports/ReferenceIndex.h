// An index of the reference file that finds, for each entry, the same line
// that the ring search finds (the first line in ring order, beginning where
// the previous entry's search ended, that holds the entry's key or its
// Win32 key), without reading the file around for every name out of order.
//
// The file is read once, in the same pieces of 510 characters as the ring
// search reads it. A key " name " occurs in a piece exactly when the piece
// has the name as a whole blank-delimited word followed by a blank, so the
// index records, for every word that is some entry's key, the pieces that
// hold it and the ordinal its first occurrence there gives. Entries whose
// names hold a blank, or are empty, cannot be found by words; for them the
// ring search itself runs on the file.
//
// A reference in the entries' own order (the previous output under /M) needs
// no index: each entry's line is among the next few pieces. So each search
// first reads ahead a few pieces, as the ring search would; only when an
// entry's line is not among them is the index built, once, and it serves
// every entry from then on.
#pragma once

#include "exports/KeyTable.h"
#include "exports/ReferenceSearch.h"
#include "objfile/ObjectFile.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

class CReferenceIndex : public CReferenceLookup {
public:
    // Searches the open reference file for the keys of `readers`' entries;
    // the readers stay in place while the index is used.
    CReferenceIndex(FilePtr file, const std::vector<std::unique_ptr<CObjectFile>>& readers);

    // One entry's whole search, as CReferenceSearch::FindAround gives it.
    bool FindAround(CNameDef& entry) override;

private:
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
    // A word of a piece read, waiting to be looked up: where it stands in
    // m_strQueued, and where its piece ends there.
    struct QueuedWord {
        std::uint32_t m_nPiece;
        std::uint32_t m_nStart;
        std::uint32_t m_nLength;
        std::uint32_t m_nPieceStart;
        std::uint32_t m_nPieceEnd;
        std::uint32_t m_nKey; // NoKey until known
    };
    struct Hit {
        std::uint32_t m_nPiece;
        std::uint32_t m_nOrdinal;
        std::uint32_t m_nDistance;
    };

    // How many pieces a search reads ahead before the index is built.
    static constexpr std::size_t LookAhead = 64;
    // How many words are looked up together.
    static constexpr std::size_t QueueLength = 256;

    // The ring search over the next LookAhead pieces only: true when it
    // found the entry's line (and set its ordinal), as the ring search
    // would; false, with the position back where it began, otherwise.
    bool FindAhead(CNameDef& entry);
    // Reads the whole file into the index; the search for `current` begins
    // at the piece that begins at `position`.
    void Build(std::uint64_t position, const CNameDef& current);
    // Numbers the keys of every entry that words can find.
    void NumberKeys();

    static bool IndexedByWords(std::string_view name);
    static bool IsOrdinalWord(std::string_view word);
    // The key number of a word when it is one of the next entry's keys (an
    // earlier output lists the names in the order the entries come), else
    // NoKey: the word is looked up in the table then.
    std::uint32_t ExpectedKey(std::string_view word);
    void ScanFile();
    // Notes the piece's words for the next batch of lookups.
    void QueueWords(std::string_view line, std::uint32_t piece);
    // Looks the queued words up together and records the keys among them.
    void LookUpQueued();
    void Record(std::string_view piece, std::size_t afterWord, std::uint32_t pieceNumber,
                std::uint32_t key);
    void BuildLists();
    // The first piece in ring order from the cursor that holds the key.
    bool FirstInRing(std::uint32_t key, Hit& hit) const;
    bool FindByScan(CNameDef& entry);

    const std::vector<std::unique_ptr<CObjectFile>>& m_readers;
    bool m_bBuilt = false;
    CReferenceSearch m_scan;
    // The keys of the entry searched ahead, and the piece read.
    std::string m_strKey;
    std::string m_strWin32Key;
    std::string m_strLine;
    CKeyTable m_keys;
    bool m_bOrdinalWordKeys = false;
    LargeVector<EntryKeys> m_entryKeys;
    std::size_t m_nExpectedWord = 0; // the entry whose keys a word is tried with first
    std::size_t m_nNextQuery = 0;    // the entry that should be asked for next
    // The pieces read and their words not yet looked up.
    std::string m_strQueued;
    std::vector<QueuedWord> m_queued;
    std::vector<std::string_view> m_lookUps;
    std::vector<std::uint32_t> m_lookedUp;
    // Keys found, with the piece and the ordinal, in piece order; the keys
    // of the last piece recorded begin at m_nFirstOfPiece.
    LargeVector<std::pair<std::uint32_t, Occurrence>> m_found;
    std::uint32_t m_nFoundPiece = NoKey;
    std::size_t m_nFirstOfPiece = 0;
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
