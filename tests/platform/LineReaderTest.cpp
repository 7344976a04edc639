/*
 * Checks how the line reader cuts a file into lines, and its position and end state after each
 * read. Most cases go through a helper that reads temporary files until the first failed read, and
 * compares the lines with a table. A randomised test then runs the copying and the viewing way of
 * reading side by side over equal bytes. The last tests fix when the end counts as met, which
 * depends on whether the last line has a line feed.
 */
#include "platform/LineReader.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A reader over an anonymous temporary file holding `bytes`.
CLineReader ReaderOver(const std::string& bytes) {
    FilePtr file(AnonymousFileWith(bytes));
    return CLineReader(std::move(file));
}

std::vector<std::string> AllLines(const std::string& bytes) {
    CLineReader reader = ReaderOver(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsLinesAsSpecified) {
    // Longer than the reader's buffer.
    const std::string longLine(100000, 'l');
    // Texts with a NUL inside are given with their length, since a plain literal would end at the
    // NUL: "ab\0cd\nxy" is 8 bytes.
    const std::vector<LineCase> cases = {
        {"plain lines, last without line feed", "a\nbc\nd", {"a", "bc", "d"}},
        {"empty lines are lines", "\n\nx\n", {"", "", "x"}},
        {"CR before LF is dropped", "a\r\nb\r\n", {"a", "b"}},
        {"a lone CR stays", "a\rb\n", {"a\rb"}},
        {"a line takes its LF", "abcd\nx", {"abcd", "x"}},
        {"a line takes its CR LF", "abcd\r\nx", {"abcd", "x"}},
        {"lines of 511 and 512 characters are whole",
         std::string(511, 'a') + "\n" + std::string(512, 'b') + "\r\n",
         {std::string(511, 'a'), std::string(512, 'b')}},
        {"a line of 100,000 characters is whole",
         longLine + "\r\n" + longLine,
         {longLine, longLine}},
        {"NUL ends the text, rest of line passed over", std::string("ab\0cd\nxy", 8), {"ab", "xy"}},
        {"NUL far into a long line", longLine + std::string("\0cd\nxy", 6), {longLine, "xy"}},
        {"NUL at the start gives an empty line", std::string("\0zz\nq", 5), {"", "q"}},
        {"empty file has no line", "", {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(AllLines(c.bytes), c.lines) << c.what;
}

// Files of line feeds, carriage returns, NULs and letters, longer than the
// reader's buffer: the lines read as views are the lines read as copies,
// with the same positions and end states.
TEST(LineReader, LinesAsViewsAreTheLinesAsCopies) {
    // The fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 random(11);
    // The first seven make plain lines only; the rest add CR, CR LF and NUL.
    constexpr std::string_view Bytes("aaaab \n\n\r\0", 10);
    for (int round = 0; round < 12; ++round) {
        // Each file has 70,000 to 139,999 bytes and starts as nothing but the letter a.
        std::string bytes(70000 + random() % 70000, 'a');
        // Every fourth round has lines longer than the buffer.
        const unsigned sparse = round % 4 == 3 ? 40000 : 1;
        for (char& c : bytes) {
            // With sparse at 1 the remainder is always 0 and every byte is drawn anew. At 40000
            // about one byte in 40,000 is, which leaves long runs without a line feed.
            if (random() % sparse == 0)
                c = Bytes[random() % (round % 4 == 0 ? 7 : Bytes.size())];
        }
        // Each reader has a file of its own, so that neither moves the other's position.
        CLineReader copies = ReaderOver(bytes);
        CLineReader views = ReaderOver(bytes);
        std::string copy;
        std::string scratch;
        std::string_view view;
        // The body also runs for the read that fails, so position and end state are compared once
        // more after the last line.
        for (bool more = true; more;) {
            more = copies.ReadLine(copy);
            ASSERT_EQ(views.ReadLineView(view, scratch), more);
            if (more) {
                ASSERT_EQ(view, copy);
            }
            ASSERT_EQ(views.Tell(), copies.Tell());
            ASSERT_EQ(views.AtEnd(), copies.AtEnd());
        }
    }
}

// Positions count the line feed: "one" and its line feed end at 4, and "two" ends at 7. Seeking
// back must clear the end state as well as move, or the file could not be read again.
TEST(LineReader, EndStateAndPositions) {
    CLineReader reader = ReaderOver("one\ntwo");
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Tell(), 4u);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(reader.AtEnd()) << "a last line without line feed meets the end";
    EXPECT_EQ(reader.Tell(), 7u);
    reader.Seek(0);
    EXPECT_FALSE(reader.AtEnd());
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "one");
}

// Reading stops at the line feed without looking further, so the end is met only by the next read.
// That read fails and leaves the caller's string empty, not holding the line before.
TEST(LineReader, LastLineWithLineFeedMeetsEndOnTheNextRead) {
    CLineReader reader = ReaderOver("one\n");
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(line, "");
}

} // namespace
