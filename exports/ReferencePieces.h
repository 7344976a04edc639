// The reference file read in large blocks instead of line by line, for the
// reference index: a block is cut into the same pieces the line reader
// gives, and the words of its pieces that are keys are found in one go, so
// that several blocks can be scanned side by side.
#pragma once

#include "exports/KeyTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Cuts a block of the file that begins at a line start, and ends just after
// a line feed or at the end of the file, into the pieces CLineReader reads
// with a limit of 510 characters: a line ends at a line feed (a carriage
// return directly before it dropped), a longer line makes several pieces,
// one of exactly 510 characters takes its line feed, and a NUL ends the
// line's last piece; the rest of that line is passed over.
class CPieceCutter {
public:
    static constexpr std::size_t PieceLength = 510;

    explicit CPieceCutter(std::string_view block) : m_block(block) {}

    // The next piece: where it begins in the block, and its text (not yet
    // cut at ";"). False after the last piece.
    bool Next(std::size_t& start, std::string_view& text);

private:
    void BeginLine();

    std::string_view m_block;
    std::size_t m_nAt = 0;       // where the next piece begins
    std::size_t m_nTextEnd = 0;  // where the current line's text ends
    std::size_t m_nNextLine = 0; // where the line after it begins
    std::size_t m_nLeft = 0;     // pieces of the current line still to come
};

// Finds the keys in the pieces of one block: for every piece, each key that
// stands in it as a word followed by a blank, once, with the ordinal its
// first occurrence gives (the number after the first "@" behind it).
class CBlockScan {
public:
    struct Found {
        std::uint32_t m_nKey;
        std::uint32_t m_nPiece; // counted from the block's first piece
        std::uint32_t m_nOrdinal;
    };

    // `ordinalWords`: whether words such as "@12" can be keys; when no key
    // has that form they are not looked up.
    CBlockScan(const CKeyTable& keys, bool ordinalWords)
        : m_keys(keys), m_bOrdinalWords(ordinalWords) {}

    // Scans the block; the results stay until the next scan.
    void Scan(std::string_view block);
    // Where each piece begins in the block.
    const std::vector<std::uint32_t>& PieceStarts() const { return m_pieceStarts; }
    const std::vector<Found>& Keys() const { return m_found; }

    static bool IsOrdinalWord(std::string_view word);

private:
    // A word waiting to be looked up, with the piece it stands in.
    struct QueuedWord {
        std::uint32_t m_nPiece;
        std::uint32_t m_nStart;
        std::uint32_t m_nLength;
        std::uint32_t m_nPieceEnd; // where the piece, cut at ";", ends
    };
    // How many words are looked up together.
    static constexpr std::size_t QueueLength = 256;

    void QueueWords(std::size_t start, std::string_view piece);
    void LookUpQueued();
    void Record(const QueuedWord& word, std::uint32_t key);

    const CKeyTable& m_keys;
    bool m_bOrdinalWords;
    std::string_view m_block;
    std::vector<std::uint32_t> m_pieceStarts;
    std::vector<Found> m_found;
    std::size_t m_nFirstOfPiece = 0; // the keys of the last piece recorded
    std::vector<QueuedWord> m_queued;
    std::vector<std::string_view> m_lookUps;
    std::vector<std::uint32_t> m_lookedUp;
};
