// The pieces a block is cut into must be those the line reader reads, and
// the keys a block scan finds those that stand in the pieces as words.
#include "exports/reference/ReferencePieces.h"

#include "platform/LineReader.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pieces = std::vector<std::pair<std::uint64_t, std::string>>;

// The expected result: the text goes through a real file and CLineReader, and each piece is kept
// with the offset at which it starts. Cut() returns the same shape, so one comparison checks both
// the starts and the contents.
Pieces ReadByLines(const std::string& text) {
    FilePtr file(AnonymousFile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    // The write leaves the position at the end of the file, and a C stream needs a repositioning
    // call between writing and reading.
    std::rewind(file.get());
    CLineReader reader(std::move(file));
    Pieces pieces;
    std::string line;
    while (!reader.AtEnd()) {
        // Taken before ReadLine, which moves the position past the piece.
        const std::uint64_t start = reader.Tell();
        if (!reader.ReadLine(line))
            break;
        pieces.emplace_back(start, line);
    }
    return pieces;
}

// The cutter works on the caller's text, which outlives it here. Each view is copied into a string
// so that the pieces compare with those of ReadByLines().
Pieces Cut(const std::string& text) {
    CLineCutter cutter(text);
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
    // Texts with a NUL inside are given with their length, as in ("a\0b\nc\n", 6); without it the
    // string would end at the NUL and the case would test only "a".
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
    // A fixed seed makes a failing round come back on the next run with the same standard library.
    std::mt19937 rng(4711);
    // The count 7 takes in the NUL and the ";" behind it; without it the alphabet would stop after
    // "\r".
    const std::string alphabet("ab \n\r\0;", 7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Both bounds are inclusive. longRun gives 0 in one draw of four, the one case in which the
    // picked character is used instead of 'a'.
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
    // The expected m_nKey is a position in this list: 0 for "a", 1 for "_a", 2 for "@12".
    const std::vector<std::string_view> texts = {"a", "_a", "@12"};
    std::vector<std::uint32_t> ids(texts.size());
    keys.Assign(texts, ids);
    struct Case {
        const char* text;
        bool ordinalWords;
        // Each entry is key, piece, ordinal. {1, 0, 7} is "_a" in the first piece with ordinal 7;
        // the ordinal is 0 where no number follows the key.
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
        CBlockScan scan(keys, c.ordinalWords);
        scan.Scan(c.text);
        // An assertion, not an expectation, because the loop below indexes Keys() by the expected
        // count.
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
    // The views point into texts, so they are made only once texts is complete: growing the vector
    // would move the strings and leave the views dangling.
    const std::vector<std::string_view> keys(texts.begin(), texts.end());
    std::vector<std::uint32_t> ids(keys.size());
    CKeyTable table;
    table.Assign(keys, ids);
    std::string line;
    // Gives "k0 @0 k1 @1 ... k39 @39 k0 @100 ... k39 @139 ". The second round's ordinals are 100
    // higher, so a scan that took the later occurrence would fail.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            line += texts[i] + " @" + std::to_string(round * 100 + static_cast<int>(i)) + " ";
    }
    CBlockScan scan(table, false);
    scan.Scan(line + "\n" + texts[3] + " @7\n");
    // Forty keys of the first line, plus "k3" again from the second: a key already found in one
    // piece must still be found in the next.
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

// The phrases the matcher finds ending at each word, longest first, must be
// those a plain comparison with every phrase finds: over few words (long
// shared prefixes), over many (states with long runs of children) and over
// words numbered far apart (no table for the root), with phrases added
// twice and after Finish.
TEST(PhraseMatcher, FindsWhatComparingEveryPhraseFinds) {
    std::mt19937 rng(20270106);
    using Words = std::vector<std::uint32_t>;
    for (int round = 0; round < 300; ++round) {
        // Rounds take turns: words 0 to 2, words 0 to 39, and 40 words spaced 70001 apart, up to
        // 2730039.
        const std::uint32_t kinds = std::array<std::uint32_t, 3>{3, 40, 40}[round % 3];
        const std::uint32_t spacing = round % 3 == 2 ? 70001 : 1;
        const auto word = [&] { return static_cast<std::uint32_t>(rng() % kinds) * spacing; };
        // The length is drawn from 0 to most, so empty phrases and empty texts occur too.
        const auto words = [&](std::size_t most) {
            Words made(rng() % (most + 1));
            for (std::uint32_t& w : made)
                w = word();
            return made;
        };
        CPhraseMatcher matcher;
        // The model to compare with: distinct phrases that are not empty.
        std::vector<std::pair<Words, std::uint32_t>> phrases; // each with its first key
        const int count = 1 + static_cast<int>(rng() % 80);
        for (int p = 0; p < count; ++p) {
            // With a count of 1 this calls Finish before the first phrase is added.
            if (p == count / 2 && round % 4 == 1)
                matcher.Finish();
            // About one phrase in eight, once there are some, repeats an earlier one.
            Words phrase = !phrases.empty() && rng() % 8 == 0
                               ? phrases[rng() % phrases.size()].first
                               : words(5);
            // Every Add has its own key, so a repeated phrase that took the later key would show
            // up.
            const auto key = static_cast<std::uint32_t>(1000 + p);
            matcher.Add(phrase, key);
            const bool known = std::any_of(phrases.begin(), phrases.end(), [&](const auto& known) {
                return known.first == phrase;
            });
            // Empty phrases and repeats go to the matcher but not into the model: the former must
            // never be found, the latter only under their first key. The move comes last because
            // Add and the search above still need the phrase.
            if (!phrase.empty() && !known)
                phrases.emplace_back(std::move(phrase), key);
        }
        matcher.Finish();
        Words text = words(40);
        // NoKey is used as a word of the text here, so Step has to cope with it as input.
        if (!text.empty() && round % 5 == 0)
            text[rng() % text.size()] = CPhraseMatcher::NoKey;
        std::uint32_t state = CPhraseMatcher::Root;
        for (std::size_t end = 1; end <= text.size(); ++end) {
            state = matcher.Step(state, text[end - 1]);
            std::vector<std::uint32_t> found;
            // The state itself counts only if it has a key. The states Shorter leads to are taken
            // without a check, so each must have a key or be Root; a NoKey among them would fail
            // the comparison.
            for (std::uint32_t s =
                     matcher.KeyOf(state) != CPhraseMatcher::NoKey ? state : matcher.Shorter(state);
                 s != CPhraseMatcher::Root; s = matcher.Shorter(s))
                found.push_back(matcher.KeyOf(s));
            std::vector<std::pair<std::size_t, std::uint32_t>> ending; // length, key
            for (const auto& [phrase, key] : phrases)
                if (phrase.size() <= end &&
                    std::equal(phrase.begin(), phrase.end(),
                               text.begin() + static_cast<std::ptrdiff_t>(end - phrase.size())))
                    ending.emplace_back(phrase.size(), key);
            // Sorting through reverse iterators gives descending order, longest first. Distinct
            // phrases ending at the same word differ in length, so keys never decide: with {2} as
            // 1000 and {1, 2} as 1001, the text 1 2 expects 1001, 1000.
            std::sort(ending.rbegin(), ending.rend());
            std::vector<std::uint32_t> expected;
            for (const auto& e : ending)
                expected.push_back(e.second);
            // Stops at the first difference, since state carries over to all later words.
            ASSERT_EQ(found, expected) << "round " << round << ", word " << end;
        }
    }
}

} // namespace
