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
    FilePtr file(AnonymousFile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return CLineReader(std::move(file));
}

std::vector<std::string> AllLines(const std::string& bytes, std::size_t limit) {
    CLineReader reader = ReaderOver(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line, limit))
        lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* what;
    std::string bytes;
    std::size_t limit;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsLinesAsSpecified) {
    const std::vector<LineCase> cases = {
        {"plain lines, last without line feed", "a\nbc\nd", 511, {"a", "bc", "d"}},
        {"empty lines are lines", "\n\nx\n", 511, {"", "", "x"}},
        {"CR before LF is dropped", "a\r\nb\r\n", 511, {"a", "b"}},
        {"a lone CR stays", "a\rb\n", 511, {"a\rb"}},
        {"line of exactly the limit takes its LF", "abcd\nx", 4, {"abcd", "x"}},
        {"line of exactly the limit takes CR LF", "abcd\r\nx", 4, {"abcd", "x"}},
        {"a longer line is split", "abcdef\n", 4, {"abcd", "ef"}},
        {"NUL ends the text, rest of line passed over",
         std::string("ab\0cd\nxy", 8),
         511,
         {"ab", "xy"}},
        {"NUL at the start gives an empty line", std::string("\0zz\nq", 5), 511, {"", "q"}},
        {"empty file has no line", "", 511, {}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(AllLines(c.bytes, c.limit), c.lines) << c.what;
}

// Files of line feeds, carriage returns, NULs and letters, longer than the
// reader's buffer: the lines read as views are the lines read as copies,
// with the same positions and end states.
TEST(LineReader, LinesAsViewsAreTheLinesAsCopies) {
    std::mt19937 random(11);
    // The first seven make plain lines only; the rest add CR, CR LF and NUL.
    constexpr std::string_view Bytes("aaaab \n\n\r\0", 10);
    for (const std::size_t limit : {std::size_t{1}, std::size_t{4}, std::size_t{510}}) {
        for (int round = 0; round < 4; ++round) {
            std::string bytes(70000 + random() % 70000, 'a');
            for (char& c : bytes)
                c = Bytes[random() % (round == 0 ? 7 : Bytes.size())];
            CLineReader copies = ReaderOver(bytes);
            CLineReader views = ReaderOver(bytes);
            std::string copy;
            std::string scratch;
            std::string_view view;
            for (bool more = true; more;) {
                more = copies.ReadLine(copy, limit);
                ASSERT_EQ(views.ReadLineView(view, scratch, limit), more);
                if (more) {
                    ASSERT_EQ(view, copy);
                }
                ASSERT_EQ(views.Tell(), copies.Tell());
                ASSERT_EQ(views.AtEnd(), copies.AtEnd());
            }
        }
    }
}

TEST(LineReader, EndStateAndPositions) {
    CLineReader reader = ReaderOver("one\ntwo");
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line, 511));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Tell(), 4u);
    ASSERT_TRUE(reader.ReadLine(line, 511));
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(reader.AtEnd()) << "a last line without line feed meets the end";
    EXPECT_EQ(reader.Tell(), 7u);
    reader.Seek(0);
    EXPECT_FALSE(reader.AtEnd());
    ASSERT_TRUE(reader.ReadLine(line, 511));
    EXPECT_EQ(line, "one");
}

TEST(LineReader, LastLineWithLineFeedMeetsEndOnTheNextRead) {
    CLineReader reader = ReaderOver("one\n");
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line, 511));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine(line, 511));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(line, "");
}

} // namespace
