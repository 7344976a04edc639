#include "platform/LineReader.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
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
