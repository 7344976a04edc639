// The reference file read in large blocks instead of line by line, for the
// reference index: a block is cut into the same lines the line reader
// gives (its pieces, by CLineCutter), and the words of its pieces that are keys are found
// in one go, so that several blocks can be scanned side by side.
#pragma once

#include "exports/reference/KeyTable.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Finds the keys that are runs of several words, as names that hold blanks
// (or are empty) make them. A key " w1 w2 ... wk " occurs in a piece, with
// the blank in front that the search gives it, exactly when the piece's
// words (the texts between its blanks, empty ones too) w1 ... wk follow
// each other there and a blank follows wk. Words are given by their numbers
// in the key table, and a piece's words are fed in order; the keys that end
// at each word come out (the automaton of Aho and Corasick over word
// numbers), so that a piece costs its words, whatever the keys.
//
// While phrases are added, each state knows its first child, and its other
// children are found through an open-addressing table of state numbers (a
// phrase's own new states are mostly first children, so the table holds
// about one state per phrase, not one per word). Finish numbers the
// states breadth first, so that each state's children are one run of
// consecutive states, sorted by their words: then the matcher is a few flat
// arrays, read by any number of threads, and a step searches one short run.
class CPhraseMatcher {
public:
    static constexpr std::uint32_t Root = 0;
    static constexpr std::uint32_t NoKey = CKeyTable::NoKey;

    CPhraseMatcher();
    // Adds the phrase of the words numbered `words`, which is the key
    // numbered `key`; a phrase added twice keeps its first key. Phrases may
    // be added after Finish, which must then be called again (the states
    // are numbered afresh).
    void Add(std::span<const std::uint32_t> words, std::uint32_t key);
    // Links the phrases for matching, once all are added.
    void Finish();
    bool Empty() const { return m_key.size() == 1; }

    // The state after the word numbered `word` (NoKey: a word of no phrase).
    std::uint32_t Step(std::uint32_t state, std::uint32_t word) const;
    // The key of the longest phrase that ends in `state`, or NoKey.
    std::uint32_t KeyOf(std::uint32_t state) const { return m_key[state]; }
    // The state of the next shorter phrase that ends where `state`'s
    // longest does, or Root.
    std::uint32_t Shorter(std::uint32_t state) const { return m_shorter[state]; }

private:
    // Up to this many children are searched one by one, more by halves.
    static constexpr std::uint32_t ShortRun = 8;
    // The root's children are also a table indexed by word when their
    // largest word is below this plus a few slots per child.
    static constexpr std::uint32_t DenseRoot = 512;

    // While adding.
    std::uint32_t Find(std::uint32_t parent, std::uint32_t word) const;
    std::uint32_t FindSlotted(std::uint32_t parent, std::uint32_t word) const;
    std::uint32_t NewState(std::uint32_t parent, std::uint32_t word);
    void Place(std::uint32_t state);
    void Slot(std::uint32_t state);
    void Rehash(std::size_t slots);
    void Reopen();
    // Once finished.
    std::uint32_t Child(std::uint32_t state, std::uint32_t word) const;
    std::uint32_t Follow(std::uint32_t state, std::uint32_t word) const;
    void NumberBreadthFirst();
    void MakeRootTable();
    void Link();

    // Per state: the word that leads to it and the key of its phrase.
    std::vector<std::uint32_t> m_word, m_key;
    bool m_bFinished = false;
    // While adding, per state: its parent and first child (Root: none yet);
    // and the slots (Root: empty, since the root is nobody's child) that
    // hold the other children by the hash of their parent and word.
    std::vector<std::uint32_t> m_parent, m_firstChild;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_nSlotted = 0;
    std::uint64_t m_nSeed = 0;
    // Once finished, per state: where its children begin (the next state's
    // entry tells where they end; one entry more at the end), its failure
    // link (passing over states without children, which can lead nowhere)
    // and its shorter phrase.
    std::vector<std::uint32_t> m_first, m_fail, m_shorter;
    // The root's child for each word below its size, or Root; empty when the
    // root's words are too far apart.
    std::vector<std::uint32_t> m_rootChild;
};

// Finds the keys in the pieces of one block: for every piece, each key that
// stands in it as a word followed by a blank, or as a phrase, once, with the
// ordinal its first occurrence gives (the number after the first "@" behind
// it).
class CBlockScan {
public:
    struct Found {
        std::uint32_t m_nKey;
        std::uint32_t m_nPiece; // counted from the block's first piece
        std::uint32_t m_nOrdinal;
    };

    // `ordinalWords`: whether words such as "@12" (IsOrdinalWord) can be keys; when no key
    // has that form they are not looked up. `phrases`: the keys that are
    // runs of words, if any; then keys numbered `wordKeys` or more are only
    // words of phrases, and are not recorded themselves.
    CBlockScan(const CKeyTable& keys, bool ordinalWords, const CPhraseMatcher* phrases = nullptr,
               std::uint32_t wordKeys = CKeyTable::NoKey);

    // Scans the block; the results stay until the next scan.
    void Scan(std::string_view block);
    // Where each piece begins in the block.
    const std::vector<std::uint32_t>& PieceStarts() const { return m_pieceStarts; }
    const std::vector<Found>& Keys() const { return m_found; }

private:
    // A word waiting to be looked up, with the piece it stands in.
    struct QueuedWord {
        std::uint32_t m_nPiece;
        std::uint32_t m_nStart;
        std::uint32_t m_nLength;
        std::uint32_t m_nPieceEnd; // where the piece, cut at ";", ends
        bool m_bLookUp;            // false: an empty word, or one no key can be
    };
    // How many words are looked up together.
    static constexpr std::size_t QueueLength = 256;
    // Up to this many keys found in a piece, a new one is checked against
    // them one by one; beyond, against marks per key.
    static constexpr std::size_t FewKeys = 16;

    void QueueWords(std::size_t start, std::string_view piece);
    void LookUpQueued();
    void MatchPhrases(const QueuedWord& word, std::uint32_t key);
    // Records the key's first occurrence in the word's piece; false when the
    // piece had it already.
    bool Record(const QueuedWord& word, std::uint32_t key);
    bool SeenInPiece(std::uint32_t piece, std::uint32_t key);
    // The ordinal behind the word and its blank. A piece's keys are asked
    // for in the order they stand, so each stretch of the piece is searched
    // for its "@" once.
    std::uint32_t OrdinalAfter(const QueuedWord& word);

    const CKeyTable& m_keys;
    bool m_bOrdinalWords;
    const CPhraseMatcher* m_pPhrases;
    std::uint32_t m_nWordKeys;
    std::uint32_t m_nEmptyWord = CKeyTable::NoKey; // the empty word's number
    std::string_view m_block;
    std::vector<std::uint32_t> m_pieceStarts;
    std::vector<Found> m_found;
    std::size_t m_nFirstOfPiece = 0; // the keys of the last piece recorded
    std::vector<QueuedWord> m_queued;
    std::vector<std::string_view> m_lookUps;
    std::vector<std::uint32_t> m_lookedUp;
    // The piece each key was last recorded in, as scan and piece number.
    std::vector<std::uint64_t> m_marks;
    std::uint64_t m_nScans = 0;
    // The phrase state within the piece the last word stood in.
    std::uint32_t m_nPhraseState = CPhraseMatcher::Root;
    std::uint32_t m_nPhrasePiece = CKeyTable::NoKey;
    // The last "@" found: in which piece, the text searched from, where it
    // stands (the piece's end when there is none) and its number.
    std::uint32_t m_nSignPiece = CKeyTable::NoKey;
    std::uint32_t m_nSignFrom = 0;
    std::uint32_t m_nSign = 0;
    std::uint32_t m_nSignOrdinal = 0;
};
