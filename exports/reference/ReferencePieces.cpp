#include "exports/reference/ReferencePieces.h"

#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceLine.h"
#include "platform/LineReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

CPhraseMatcher::CPhraseMatcher()
    : m_word{NoKey}, m_key{NoKey}, m_parent{Root}, m_firstChild{Root} {}

namespace {
std::uint64_t EdgeHash(std::uint32_t parent, std::uint32_t word, std::uint64_t seed) {
    std::array<char, 8> bytes{};
    std::memcpy(bytes.data(), &parent, sizeof parent);
    std::memcpy(bytes.data() + sizeof parent, &word, sizeof word);
    return CKeyTable::Hash(std::string_view(bytes.data(), bytes.size()), seed);
}
} // namespace

std::uint32_t CPhraseMatcher::Find(std::uint32_t parent, std::uint32_t word) const {
    const std::uint32_t first = m_firstChild[parent];
    if (first == Root)
        return NoKey;
    if (m_word[first] == word)
        return first;
    return m_nSlotted == 0 ? NoKey : FindSlotted(parent, word);
}

std::uint32_t CPhraseMatcher::FindSlotted(std::uint32_t parent, std::uint32_t word) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = EdgeHash(parent, word, m_nSeed) & mask;; at = (at + 1) & mask) {
        const std::uint32_t state = m_slots[at];
        if (state == Root)
            return NoKey;
        if (m_parent[state] == parent && m_word[state] == word)
            return state;
    }
}

void CPhraseMatcher::Place(std::uint32_t state) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = EdgeHash(m_parent[state], m_word[state], m_nSeed) & mask;
    while (m_slots[at] != Root)
        at = (at + 1) & mask;
    m_slots[at] = state;
}

// At most half the slots are taken, so that a search ends soon.
void CPhraseMatcher::Rehash(std::size_t slots) {
    if (m_slots.empty())
        m_nSeed = CKeyTable::RunSeed();
    m_slots.assign(slots, Root);
    for (std::uint32_t state = 1; state < m_parent.size(); ++state)
        if (m_firstChild[m_parent[state]] != state)
            Place(state);
}

void CPhraseMatcher::Slot(std::uint32_t state) {
    ++m_nSlotted;
    if (2 * m_nSlotted > m_slots.size())
        Rehash(std::max<std::size_t>(64, 2 * m_slots.size()));
    else
        Place(state);
}

std::uint32_t CPhraseMatcher::NewState(std::uint32_t parent, std::uint32_t word) {
    if (m_parent.size() >= NoKey)
        throw std::length_error("too many reference phrases");
    const auto state = static_cast<std::uint32_t>(m_parent.size());
    m_parent.push_back(parent);
    m_word.push_back(word);
    m_firstChild.push_back(Root);
    m_key.push_back(NoKey);
    if (m_firstChild[parent] == Root)
        m_firstChild[parent] = state;
    else
        Slot(state);
    return state;
}

// Phrases added after Finish: each state's parent and first child again
// from the runs, and the slots of the others.
void CPhraseMatcher::Reopen() {
    m_parent.assign(m_key.size(), Root);
    m_firstChild.assign(m_key.size(), Root);
    m_nSlotted = 0;
    for (std::uint32_t state = 0; state + 1 < m_first.size(); ++state) {
        if (m_first[state] < m_first[state + 1])
            m_firstChild[state] = m_first[state];
        for (std::uint32_t child = m_first[state]; child < m_first[state + 1]; ++child) {
            m_parent[child] = state;
            m_nSlotted += child != m_firstChild[state];
        }
    }
    m_first = {};
    m_fail = {};
    m_shorter = {};
    m_rootChild = {};
    m_slots = {};
    if (m_nSlotted > 0) {
        std::size_t slots = 64;
        while (slots < 2 * m_nSlotted)
            slots *= 2;
        Rehash(slots);
    }
    m_bFinished = false;
}

void CPhraseMatcher::Add(std::span<const std::uint32_t> words, std::uint32_t key) {
    if (words.empty())
        return;
    if (m_bFinished)
        Reopen();
    std::uint32_t state = Root;
    // A state made by this phrase has no children yet.
    bool made = false;
    for (const std::uint32_t word : words) {
        const std::uint32_t next = made ? NoKey : Find(state, word);
        made = next == NoKey;
        state = made ? NewState(state, word) : next;
    }
    if (m_key[state] == NoKey)
        m_key[state] = key;
}

void CPhraseMatcher::Finish() {
    if (m_bFinished)
        return;
    m_slots = {};
    m_nSlotted = 0;
    m_firstChild = {};
    // The numbering needs as much again: what the vectors grew by in
    // advance is given back first.
    m_parent.shrink_to_fit();
    m_word.shrink_to_fit();
    m_key.shrink_to_fit();
    NumberBreadthFirst();
    MakeRootTable();
    Link();
    m_bFinished = true;
}

// Each state's children in one run, sorted by word; the states in the order
// a walk by levels meets them, the root first, so that a state's children
// follow each other and lie past it.
void CPhraseMatcher::NumberBreadthFirst() {
    const std::size_t count = m_parent.size();
    // The children of each state, counted, then placed: runs[s] and
    // runs[s + 1] end up where the children of s begin and end.
    std::vector<std::uint32_t> runs(count + 2, 0);
    for (std::size_t state = 1; state < count; ++state)
        ++runs[m_parent[state] + 2];
    std::partial_sum(runs.begin(), runs.end(), runs.begin());
    std::vector<std::uint32_t> children(count);
    for (std::uint32_t state = 1; state < count; ++state)
        children[runs[m_parent[state] + 1]++] = state;
    m_parent = {};
    const auto byWord = [this](std::uint32_t a, std::uint32_t b) { return m_word[a] < m_word[b]; };
    std::vector<std::uint32_t> order{Root};
    order.reserve(count);
    m_first.assign(count + 1, 0);
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::uint32_t state = order[at];
        m_first[at] = static_cast<std::uint32_t>(order.size());
        const auto begin = children.begin() + runs[state];
        const auto end = children.begin() + runs[state + 1];
        if (end - begin > 1)
            std::sort(begin, end, byWord);
        order.insert(order.end(), begin, end);
    }
    m_first[count] = static_cast<std::uint32_t>(count);
    runs = {};
    children = {};
    for (std::vector<std::uint32_t>* numbered : {&m_word, &m_key}) {
        std::vector<std::uint32_t> renumbered(count);
        for (std::size_t at = 0; at < count; ++at)
            renumbered[at] = (*numbered)[order[at]];
        *numbered = std::move(renumbered);
    }
}

void CPhraseMatcher::MakeRootTable() {
    m_rootChild = {};
    const std::uint32_t children = m_first[1] - m_first[0];
    if (children == 0)
        return;
    const std::uint64_t largest = m_word[m_first[1] - 1];
    if (largest >= DenseRoot + 4 * std::uint64_t{children})
        return;
    m_rootChild.assign(largest + 1, Root);
    for (std::uint32_t child = m_first[0]; child < m_first[1]; ++child)
        m_rootChild[m_word[child]] = child;
}

// A state's failure link is the state of the longest proper suffix of its
// phrase that is a state too: the step from its parent's failure link by its
// word. States come by levels, so the links they use are known by then.
void CPhraseMatcher::Link() {
    const std::size_t count = m_key.size();
    m_fail.assign(count, Root);
    m_shorter.assign(count, Root);
    for (std::uint32_t state = 1; state < count; ++state)
        for (std::uint32_t child = m_first[state]; child < m_first[state + 1]; ++child)
            m_fail[child] = Follow(m_fail[state], m_word[child]);
    for (std::uint32_t state = 1; state < count; ++state) {
        const std::uint32_t fail = m_fail[state];
        m_shorter[state] = m_key[fail] != NoKey ? fail : m_shorter[fail];
    }
    // A step never finds a child in a state without children.
    for (std::uint32_t state = 1; state < count; ++state) {
        const std::uint32_t fail = m_fail[state];
        if (fail != Root && m_first[fail] == m_first[fail + 1])
            m_fail[state] = m_fail[fail];
    }
}

std::uint32_t CPhraseMatcher::Child(std::uint32_t state, std::uint32_t word) const {
    const std::uint32_t* const words = m_word.data();
    const std::uint32_t* begin = words + m_first[state];
    const std::uint32_t* const end = words + m_first[state + 1];
    if (static_cast<std::size_t>(end - begin) > ShortRun)
        begin = std::lower_bound(begin, end, word);
    else
        while (begin != end && *begin < word)
            ++begin;
    return begin != end && *begin == word ? static_cast<std::uint32_t>(begin - words) : NoKey;
}

std::uint32_t CPhraseMatcher::Follow(std::uint32_t state, std::uint32_t word) const {
    for (; state != Root; state = m_fail[state]) {
        const std::uint32_t child = Child(state, word);
        if (child != NoKey)
            return child;
    }
    if (!m_rootChild.empty())
        return word < m_rootChild.size() ? m_rootChild[word] : Root;
    const std::uint32_t child = Child(Root, word);
    return child == NoKey ? Root : child;
}

std::uint32_t CPhraseMatcher::Step(std::uint32_t state, std::uint32_t word) const {
    return word == NoKey ? Root : Follow(state, word);
}

CBlockScan::CBlockScan(const CKeyTable& keys, bool ordinalWords, const CPhraseMatcher* phrases,
                       std::uint32_t wordKeys)
    : m_keys(keys), m_bOrdinalWords(ordinalWords),
      m_pPhrases(phrases != nullptr && !phrases->Empty() ? phrases : nullptr),
      m_nWordKeys(m_pPhrases != nullptr ? wordKeys : CKeyTable::NoKey) {
    if (m_pPhrases != nullptr)
        m_nEmptyWord = keys.Find("").value_or(CKeyTable::NoKey);
}

void CBlockScan::Scan(std::string_view block) {
    if (block.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("reference block too large");
    m_block = block;
    m_pieceStarts.clear();
    m_found.clear();
    m_nFirstOfPiece = 0;
    ++m_nScans;
    m_nPhrasePiece = m_nSignPiece = CKeyTable::NoKey;
    CLineCutter cutter(block);
    std::size_t start = 0;
    std::string_view piece;
    while (cutter.Next(start, piece)) {
        m_pieceStarts.push_back(static_cast<std::uint32_t>(start));
        QueueWords(start, CutComment(piece));
    }
    LookUpQueued();
}

// Queues every word of the piece that is followed by a blank: only such a
// word can be a key with its blanks, or a phrase's word. The search puts a
// blank in front of the piece, so its start counts as a blank too. A long
// piece is looked up in several rounds.
void CBlockScan::QueueWords(std::size_t start, std::string_view piece) {
    const auto number = static_cast<std::uint32_t>(m_pieceStarts.size() - 1);
    const auto end = static_cast<std::uint32_t>(start + piece.size());
    std::size_t word = 0;
    for (std::size_t blank = piece.find(' '); blank != std::string_view::npos;
         word = blank + 1, blank = piece.find(' ', word)) {
        const std::string_view text = piece.substr(word, blank - word);
        const bool lookUp = !text.empty() && (m_bOrdinalWords || !IsOrdinalWord(text));
        // Phrases need every word, to know which follow each other.
        if (!lookUp && m_pPhrases == nullptr)
            continue;
        m_queued.push_back({number, static_cast<std::uint32_t>(start + word),
                            static_cast<std::uint32_t>(text.size()), end, lookUp});
        if (m_queued.size() >= QueueLength)
            LookUpQueued();
    }
}

void CBlockScan::LookUpQueued() {
    m_lookUps.clear();
    for (const QueuedWord& w : m_queued) {
        if (w.m_bLookUp)
            m_lookUps.push_back(m_block.substr(w.m_nStart, w.m_nLength));
    }
    m_lookedUp.resize(m_lookUps.size());
    m_keys.FindAll(m_lookUps, m_lookedUp);
    std::size_t next = 0;
    for (const QueuedWord& w : m_queued) {
        std::uint32_t key = CKeyTable::NoKey;
        if (w.m_bLookUp)
            key = m_lookedUp[next++];
        else if (w.m_nLength == 0)
            key = m_nEmptyWord;
        if (w.m_bLookUp && key < m_nWordKeys)
            Record(w, key);
        if (m_pPhrases != nullptr)
            MatchPhrases(w, key);
    }
    m_queued.clear();
}

// Every phrase that ends at the word is recorded, longest first. One that
// the piece had already ends the round: the shorter phrases that end where
// it does were recorded with it.
void CBlockScan::MatchPhrases(const QueuedWord& word, std::uint32_t key) {
    if (word.m_nPiece != m_nPhrasePiece) {
        m_nPhrasePiece = word.m_nPiece;
        m_nPhraseState = CPhraseMatcher::Root;
    }
    m_nPhraseState = m_pPhrases->Step(m_nPhraseState, key);
    std::uint32_t state = m_nPhraseState;
    if (m_pPhrases->KeyOf(state) == CKeyTable::NoKey)
        state = m_pPhrases->Shorter(state);
    for (; state != CPhraseMatcher::Root; state = m_pPhrases->Shorter(state)) {
        if (!Record(word, m_pPhrases->KeyOf(state)))
            return;
    }
}

bool CBlockScan::SeenInPiece(std::uint32_t piece, std::uint32_t key) {
    if (m_nFirstOfPiece < m_found.size() && m_found[m_nFirstOfPiece].m_nPiece != piece)
        m_nFirstOfPiece = m_found.size();
    const auto first = m_found.begin() + static_cast<std::ptrdiff_t>(m_nFirstOfPiece);
    const std::size_t count = m_found.size() - m_nFirstOfPiece;
    if (count < FewKeys)
        return std::any_of(first, m_found.end(), [key](const Found& f) { return f.m_nKey == key; });
    // A piece with many keys: each key's mark tells whether this piece has it.
    const std::uint64_t serial = (m_nScans << 32) | piece;
    if (m_marks.empty())
        m_marks.assign(m_keys.Size(), 0);
    if (count == FewKeys) {
        for (auto f = first; f != m_found.end(); ++f)
            m_marks[f->m_nKey] = serial;
    }
    if (m_marks[key] == serial)
        return true;
    m_marks[key] = serial;
    return false;
}

bool CBlockScan::Record(const QueuedWord& word, std::uint32_t key) {
    if (SeenInPiece(word.m_nPiece, key))
        return false;
    m_found.push_back({key, word.m_nPiece, OrdinalAfter(word)});
    return true;
}

std::uint32_t CBlockScan::OrdinalAfter(const QueuedWord& word) {
    // The text behind the word and its blank, up to the piece's end.
    const std::uint32_t after = word.m_nStart + word.m_nLength + 1;
    if (word.m_nPiece == m_nSignPiece && after >= m_nSignFrom && after <= m_nSign)
        return m_nSignOrdinal;
    const SignedNumber found = OrdinalAfterSign(m_block.substr(after, word.m_nPieceEnd - after), 0);
    m_nSignPiece = word.m_nPiece;
    m_nSignFrom = after;
    m_nSign = found.m_nSign == std::string_view::npos
                  ? word.m_nPieceEnd
                  : after + static_cast<std::uint32_t>(found.m_nSign);
    m_nSignOrdinal = found.m_nValue;
    return m_nSignOrdinal;
}
