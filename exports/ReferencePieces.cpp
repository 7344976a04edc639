/*
 * Cuts a block of reference text into pieces and finds which keys stand in each, either as a
 * single word or as a phrase of several words. Phrases are matched over word numbers rather than
 * characters: all are added to the matcher first, Finish then links its states, and only after
 * that may a scan step through it. A scan queues words, looks them up in batches, and passes them
 * on in text order, which both the phrase state and the rule that a key's first occurrence in a
 * piece counts depend on.
 */
#include "exports/ReferencePieces.h"

#include "exports/OrdinalNumbering.h"
#include "exports/ReferenceLine.h"
#include "platform/LineReader.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

// The vectors run parallel, indexed by state, and start with Root's entry. Add extends only the
// first four; m_fail and m_shorter get their full size in Finish, so Finish must follow the last
// Add.
CPhraseMatcher::CPhraseMatcher()
    : m_parent{Root}, m_word{NoKey}, m_depth{0}, m_key{NoKey}, m_fail{Root}, m_shorter{Root} {}

std::uint32_t CPhraseMatcher::Child(std::uint32_t state, std::uint32_t word) const {
    const auto it = m_children.find(Edge(state, word));
    return it == m_children.end() ? NoKey : it->second;
}

void CPhraseMatcher::Add(std::span<const std::uint32_t> words, std::uint32_t key) {
    std::uint32_t state = Root;
    for (const std::uint32_t word : words) {
        std::uint32_t next = Child(state, word);
        if (next == NoKey) {
            // State numbers have 32 bits, and NoKey is reserved as Child's answer for a missing
            // edge.
            if (m_parent.size() >= NoKey)
                throw std::length_error("too many reference phrases");
            next = static_cast<std::uint32_t>(m_parent.size());
            m_children.emplace(Edge(state, word), next);
            m_parent.push_back(state);
            m_word.push_back(word);
            m_depth.push_back(m_depth[state] + 1);
            m_key.push_back(NoKey);
        }
        state = next;
    }
    // A phrase added twice keeps its first key. An empty phrase ends at Root and is dropped, so
    // Root never carries a key.
    if (state != Root && m_key[state] == NoKey)
        m_key[state] = key;
}

void CPhraseMatcher::Finish() {
    // States in the order of their depth: a failure link leads to a
    // shallower state, whose own links are known by then.
    std::vector<std::uint32_t> order(m_parent.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return m_depth[a] < m_depth[b]; });
    m_fail.assign(m_parent.size(), Root);
    m_shorter.assign(m_parent.size(), Root);
    for (const std::uint32_t state : order) {
        // States of depth 1 keep Root as their link: the search below would find the state itself
        // as Root's child, and Step would then loop on it forever.
        if (m_depth[state] < 2)
            continue;
        const std::uint32_t word = m_word[state];
        // The link is the longest proper suffix that is also a path from Root. With phrases 1 2 3
        // and 2 3, the parent state 1 2 links to 2, which has a child for 3, so 1 2 3 links to 2
        // 3.
        std::uint32_t fail = m_fail[m_parent[state]];
        while (fail != Root && Child(fail, word) == NoKey)
            fail = m_fail[fail];
        const std::uint32_t child = Child(fail, word);
        m_fail[state] = child == NoKey ? Root : child;
    }
    for (const std::uint32_t state : order) {
        const std::uint32_t fail = m_fail[state];
        // The nearest state along the failure links that has a key, or Root when none has, so that
        // matching skips suffixes that are no phrase.
        m_shorter[state] = state == Root ? Root : m_key[fail] != NoKey ? fail : m_shorter[fail];
    }
}

std::uint32_t CPhraseMatcher::Step(std::uint32_t state, std::uint32_t word) const {
    // A word without a number is part of no phrase, so nothing matched before it can continue.
    if (word == NoKey)
        return Root;
    while (true) {
        const std::uint32_t child = Child(state, word);
        if (child != NoKey)
            return child;
        if (state == Root)
            return Root;
        state = m_fail[state];
    }
}

// With phrases, only numbers below `wordKeys` are recorded as keys in their own right; the rest
// serve just as parts of phrases. Without phrases the limit is NoKey, which lets every key found
// through.
CBlockScan::CBlockScan(const CKeyTable& keys, bool ordinalWords, const CPhraseMatcher* phrases,
                       std::uint32_t wordKeys)
    : m_keys(keys), m_bOrdinalWords(ordinalWords),
      m_pPhrases(phrases != nullptr && !phrases->Empty() ? phrases : nullptr),
      m_nWordKeys(m_pPhrases != nullptr ? wordKeys : CKeyTable::NoKey) {
    if (m_pPhrases != nullptr)
        m_nEmptyWord = keys.Find("").value_or(CKeyTable::NoKey);
}

void CBlockScan::Scan(std::string_view block) {
    // Positions in the block are kept in 32 bits.
    if (block.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("reference block too large");
    m_block = block;
    m_pieceStarts.clear();
    m_found.clear();
    m_nFirstOfPiece = 0;
    ++m_nScans;
    // Piece numbers start again at 0 with each block, so state remembered for a piece of the last
    // block must not match one of this block.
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
        // In a piece "foo @12 bar" beginning at 100, foo is queued at 100 and @12 at 104, while
        // bar has no blank behind it and is left out.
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
    // Advances only for words that were looked up, which keeps the results in step with the queue.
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
    // A phrase cannot run from one piece into the next, but it can run across two batches, so the
    // state outlives the call.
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

// Tells whether the piece already has the key. After false the caller must append the key to
// m_found, since the count taken here decides when marks take over from the linear search.
bool CBlockScan::SeenInPiece(std::uint32_t piece, std::uint32_t key) {
    if (m_nFirstOfPiece < m_found.size() && m_found[m_nFirstOfPiece].m_nPiece != piece)
        m_nFirstOfPiece = m_found.size();
    const auto first = m_found.begin() + static_cast<std::ptrdiff_t>(m_nFirstOfPiece);
    const std::size_t count = m_found.size() - m_nFirstOfPiece;
    if (count < FewKeys)
        return std::any_of(first, m_found.end(), [key](const Found& f) { return f.m_nKey == key; });
    // A piece with many keys: each key's mark tells whether this piece has it.
    const std::uint64_t serial = (m_nScans << 32) | piece;
    // Marks are never cleared between pieces: the serial joins scan and piece number, so older
    // marks simply fail to match.
    if (m_marks.empty())
        m_marks.assign(m_keys.Size(), 0);
    // On reaching the threshold, the keys recorded so far without marks get theirs; later ones are
    // marked below.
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
    // The same "@" answers for every word between the last search's start and that sign. In "foo
    // bar @7 x", foo searches from 4 and finds the sign at 8; bar searches from 8 and reuses 7;
    // the word @7 itself, from 11, needs a new search.
    if (word.m_nPiece == m_nSignPiece && after >= m_nSignFrom && after <= m_nSign)
        return m_nSignOrdinal;
    const SignedNumber found = OrdinalAfterSign(m_block.substr(after, word.m_nPieceEnd - after), 0);
    m_nSignPiece = word.m_nPiece;
    m_nSignFrom = after;
    // Without a sign the range reaches the piece's end, so later words there do not search again.
    m_nSign = found.m_nSign == std::string_view::npos
                  ? word.m_nPieceEnd
                  : after + static_cast<std::uint32_t>(found.m_nSign);
    m_nSignOrdinal = found.m_nValue;
    return m_nSignOrdinal;
}
