// The pieces a block is cut into must be those the line reader reads, and
// the keys a block scan finds those that stand in the pieces as words.
#include "exports/ReferencePieces.h"

#include "platform/LineReader.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pieces = std::vector<std::pair<std::uint64_t, std::string>>;

// Gives the expected pieces: each line the reader returns, paired with its offset in the file,
// from the same bytes that Cut gets in memory.
Pieces ReadByLines(const std::string& text) {
    FilePtr file(AnonymousFile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    CLineReader reader(std::move(file));
    Pieces pieces;
    std::string line;
    while (!reader.AtEnd()) {
        // Taken before the read, which moves the position past the line.
        const std::uint64_t start = reader.Tell();
        if (!reader.ReadLine(line))
            break;
        pieces.emplace_back(start, line);
    }
    return pieces;
}

// Collects the cutter's pieces in the same form, so that the two lists compare directly. Each
// piece is copied into a string of its own, because piece is a view that the next call sets anew.
Pieces Cut(const std::string& text) {
    CPieceCutter cutter(text);
    Pieces pieces;
    std::size_t start = 0;
    std::string_view piece;
    while (cutter.Next(start, piece))
        pieces.emplace_back(start, std::string(piece));
    return pieces;
}

TEST(PieceCutter, CutsAsTheLineReaderReads) {
    // Lines of 510, 511 and 512 characters, and longer than the reader's
    // buffer.
    const std::string full(510, 'x');
    const std::string huge(100000, 'h');
    // Texts with a zero byte are given their length, as the constructor would otherwise stop at
    // that byte.
    const std::string cases[] = {
        "",
        "\n",
        "\n\n",
        "a",
        "a\n",
        "a\r\n",
        "\r",
        "\r\r\n",
        "a\rb\n",
        full,
        full + "\n",
        full + "\r\n",
        full + "y",
        full + "y\n",
        full + full + "\n",
        full + "\r",
        std::string(1, '\0'),
        std::string("a\0b\nc\n", 6),
        std::string("a\0b", 3),
        full + std::string(1, '\0') + "b\nc",
        std::string("\0\r\n", 3),
        full + "y\r\n" + full + "yz\n",
        huge + "\n" + huge + "\r\n" + huge,
        huge + std::string(1, '\0') + huge + "\na",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(Cut(text), ReadByLines(text)) << testing::PrintToString(text);
}

TEST(PieceCutter, CutsRandomTextsAsTheLineReaderReads) {
    std::mt19937 rng(4711);
    // The length of 7 keeps the zero byte and the semicolon after it in the alphabet.
    const std::string alphabet("ab \n\r\0;", 7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 1600), longRun(0, 3);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (int n = length(rng); n > 0; --n) {
            // Mostly letters, so that lines reach the piece length.
            const char c = alphabet[pick(rng)];
            text += longRun(rng) != 0 ? 'a' : c;
        }
        ASSERT_EQ(Cut(text), ReadByLines(text)) << "round " << round;
    }
}

TEST(BlockScan, FindsKeysThatStandAsWordsOncePerPiece) {
    CKeyTable keys;
    const std::vector<std::string_view> texts = {"a", "_a", "@12"};
    // Found keys are named by their position in texts: 0 for a, 1 for _a and 2 for @12.
    std::vector<std::uint32_t> ids(texts.size());
    keys.Assign(texts, ids);
    struct Case {
        const char* text;
        bool ordinalWords;
        // Key, piece and ordinal of each expected find: {1, 0, 7} is _a in the first piece with
        // ordinal 7. An ordinal of 0 goes with a word that has none behind it.
        std::vector<CBlockScan::Found> found;
    } cases[] = {
        {"a @3\n", false, {{0, 0, 3}}},
        {"a a @3\n", false, {{0, 0, 3}}},         // once per piece, the first
        {"a\n a \n", false, {{0, 1, 0}}},         // only before a blank
        {" _a @ 7 ; a @1\n", false, {{1, 0, 7}}}, // nothing after ";"
        {"@12 x\n", false, {}},                   // "@12" not looked up
        {"@12 x\n", true, {{2, 0, 0}}},
        {"b\na @5\n", false, {{0, 1, 5}}},
    };
    for (const Case& c : cases) {
        // Whether words such as @12 are looked up is set at construction, so every case gets its
        // own scan.
        CBlockScan scan(keys, c.ordinalWords);
        scan.Scan(c.text);
        ASSERT_EQ(scan.Keys().size(), c.found.size()) << c.text;
        for (std::size_t i = 0; i < c.found.size(); ++i) {
            EXPECT_EQ(scan.Keys()[i].m_nKey, c.found[i].m_nKey) << c.text;
            EXPECT_EQ(scan.Keys()[i].m_nPiece, c.found[i].m_nPiece) << c.text;
            EXPECT_EQ(scan.Keys()[i].m_nOrdinal, c.found[i].m_nOrdinal) << c.text;
        }
    }
}

// A line that holds many keys, each twice, and a line after it: every key
// once per line, with the ordinal behind its first occurrence.
TEST(BlockScan, FindsEachOfManyKeysInALineOnce) {
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(std::to_string(i).insert(0, 1, 'k'));
    // The keys are views into texts, which must therefore stay unchanged while they are in use.
    const std::vector<std::string_view> keys(texts.begin(), texts.end());
    std::vector<std::uint32_t> ids(keys.size());
    CKeyTable table;
    table.Assign(keys, ids);
    std::string line;
    for (int round = 0; round < 2; ++round) {
        // The second round repeats every key with an ordinal 100 higher: k3 stands before @3 and
        // later before @103, so a find of 3 shows that the first occurrence won.
        for (std::size_t i = 0; i < keys.size(); ++i)
            line += texts[i] + " @" + std::to_string(round * 100 + static_cast<int>(i)) + " ";
    }
    CBlockScan scan(table, false);
    scan.Scan(line + "\n" + texts[3] + " @7\n");
    // Forty keys from the first line and k3 once more from the second make 41, as a repeat is
    // dropped within a piece but not across pieces.
    ASSERT_EQ(scan.Keys().size(), keys.size() + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(scan.Keys()[i].m_nKey, i);
        EXPECT_EQ(scan.Keys()[i].m_nPiece, 0u);
        EXPECT_EQ(scan.Keys()[i].m_nOrdinal, i);
    }
    EXPECT_EQ(scan.Keys().back().m_nKey, 3u);
    EXPECT_EQ(scan.Keys().back().m_nPiece, 1u);
    EXPECT_EQ(scan.Keys().back().m_nOrdinal, 7u);
}

} // namespace
