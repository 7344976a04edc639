/*
 * Compares what CTextWriter delivers with a string built alongside it. The same sequence of Write,
 * Claim with Commit, and WriteLine runs once into a temporary file and once into a string, and a
 * last test writes to a device that is always full.
 */
#include "platform/TextWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string ContentsOf(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) != 0)
        text.append(block, got);
    return text;
}

std::string Pattern(std::size_t size, char first) {
    std::string text(size, first);
    // The letters repeat every 23 bytes, so bytes lost or moved show up unless the shift is a
    // multiple of 23.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(first + i % 23);
    return text;
}
} // namespace

// Texts of every size around the buffer's capacity, written and claimed in
// turn, reach the stream (or the text in memory) whole and in order.
TEST(TextWriter, TextsAroundTheBufferSizeArriveInOrder) {
    constexpr std::size_t Cap = CTextWriter::Capacity;
    const std::size_t sizes[] = {0, 1, Cap - 1, 1, Cap, Cap + 1, 7, 3 * Cap + 5, Cap - 7, 100};
    std::string expected;
    const auto write = [&](CTextWriter& out) {
        expected.clear();
        char first = 'a';
        for (const std::size_t size : sizes) {
            const std::string text = Pattern(size, first++);
            out.Write(text);
            expected += text;
            // Claims stay below 64 bytes: a size of 100 claims 36, a size of 0 claims none.
            const std::string claimed = Pattern(size % 64, first++);
            char* at = out.Claim(claimed.size());
            out.Commit(std::copy(claimed.begin(), claimed.end(), at));
            expected += claimed;
            out.WriteLine();
            expected += CTextWriter::LineEnd;
        }
        EXPECT_TRUE(out.Flush());
    };
    File file(std::tmpfile());
    ASSERT_TRUE(file);
    {
        // The inner block ends the writer before the stream under it is rewound and read.
        CTextWriter out(file.get());
        write(out);
    }
    EXPECT_EQ(ContentsOf(file.get()), expected);
    std::string text;
    {
        CTextWriter out(text);
        write(out);
    }
    EXPECT_EQ(text, expected);
}

TEST(TextWriter, AFailedWriteIsReportedByFlush) {
    File full(std::fopen("/dev/full", "wb"));
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    CTextWriter out(full.get());
    // One byte more than the buffer holds, so the text cannot all wait there until Flush.
    out.Write(std::string(CTextWriter::Capacity + 1, 'x'));
    EXPECT_FALSE(out.Flush());
    EXPECT_TRUE(out.Failed());
}
