#include "exports/ReferencePieces.h"

#include "build/BuildSettings.h"
#include "platform/Number.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

void CPieceCutter::BeginLine() {
    const std::size_t feed = m_block.find('\n', m_nAt);
    if (feed == std::string_view::npos) {
        // The last line of the file, without a line feed: nothing is
        // dropped from its end.
        m_nTextEnd = m_nNextLine = m_block.size();
    } else {
        m_nTextEnd = feed > m_nAt && m_block[feed - 1] == '\r' ? feed - 1 : feed;
        m_nNextLine = feed + 1;
    }
    const std::size_t length = m_nTextEnd - m_nAt;
    const std::size_t nul = m_block.substr(m_nAt, length).find('\0');
    if (nul != std::string_view::npos) {
        // The piece that meets the NUL is the line's last, even when the
        // NUL comes first in it and leaves it empty.
        m_nTextEnd = m_nAt + nul;
        m_nLeft = nul / PieceLength + 1;
    } else if (length == 0) {
        // An empty line is one empty piece; the end of the file is none.
        m_nLeft = feed == std::string_view::npos ? 0 : 1;
    } else {
        m_nLeft = (length + PieceLength - 1) / PieceLength;
    }
}

bool CPieceCutter::Next(std::size_t& start, std::string_view& text) {
    while (m_nLeft == 0) {
        if (m_nAt >= m_block.size())
            return false;
        BeginLine();
        if (m_nLeft == 0)
            m_nAt = m_nNextLine;
    }
    start = m_nAt;
    const std::size_t end = std::min(m_nAt + PieceLength, m_nTextEnd);
    text = m_block.substr(m_nAt, end - m_nAt);
    m_nAt = --m_nLeft == 0 ? m_nNextLine : end;
    return true;
}

bool CBlockScan::IsOrdinalWord(std::string_view word) {
    return word.size() > 1 && word[0] == '@' && word[1] >= '0' && word[1] <= '9';
}

void CBlockScan::Scan(std::string_view block) {
    if (block.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("reference block too large");
    m_block = block;
    m_pieceStarts.clear();
    m_found.clear();
    m_nFirstOfPiece = 0;
    CPieceCutter cutter(block);
    std::size_t start = 0;
    std::string_view piece;
    while (cutter.Next(start, piece)) {
        m_pieceStarts.push_back(static_cast<std::uint32_t>(start));
        QueueWords(start, piece.substr(0, piece.find(';')));
        if (m_queued.size() >= QueueLength)
            LookUpQueued();
    }
    LookUpQueued();
}

// Queues every word of the piece that is followed by a blank: only such a
// word can be a key with its blanks. The search puts a blank in front of
// the piece, so its start counts as a blank too.
void CBlockScan::QueueWords(std::size_t start, std::string_view piece) {
    const auto number = static_cast<std::uint32_t>(m_pieceStarts.size() - 1);
    const auto end = static_cast<std::uint32_t>(start + piece.size());
    std::size_t word = 0;
    for (std::size_t blank = piece.find(' '); blank != std::string_view::npos;
         word = blank + 1, blank = piece.find(' ', word)) {
        const std::string_view text = piece.substr(word, blank - word);
        if (text.empty() || (!m_bOrdinalWords && IsOrdinalWord(text)))
            continue;
        m_queued.push_back({number, static_cast<std::uint32_t>(start + word),
                            static_cast<std::uint32_t>(text.size()), end});
    }
}

void CBlockScan::LookUpQueued() {
    m_lookUps.clear();
    for (const QueuedWord& w : m_queued)
        m_lookUps.push_back(m_block.substr(w.m_nStart, w.m_nLength));
    m_lookedUp.resize(m_lookUps.size());
    m_keys.FindAll(m_lookUps, m_lookedUp);
    for (std::size_t i = 0; i < m_queued.size(); ++i) {
        if (m_lookedUp[i] != CKeyTable::NoKey)
            Record(m_queued[i], m_lookedUp[i]);
    }
    m_queued.clear();
}

void CBlockScan::Record(const QueuedWord& word, std::uint32_t key) {
    if (m_nFirstOfPiece < m_found.size() && m_found[m_nFirstOfPiece].m_nPiece != word.m_nPiece)
        m_nFirstOfPiece = m_found.size();
    const bool seen = std::any_of(m_found.begin() + static_cast<std::ptrdiff_t>(m_nFirstOfPiece),
                                  m_found.end(), [key](const Found& f) { return f.m_nKey == key; });
    if (seen)
        return;
    // The text behind the word and its blank, up to the piece's end.
    const std::size_t after = word.m_nStart + word.m_nLength + 1;
    const std::string_view rest = m_block.substr(after, word.m_nPieceEnd - after);
    const std::size_t sign = rest.find('@');
    const std::uint32_t ordinal =
        sign == std::string_view::npos
            ? 0u
            : ReadNumber(rest.substr(sign + 1), settings::SkipAllWhiteSpace);
    m_found.push_back({key, word.m_nPiece, ordinal});
}
