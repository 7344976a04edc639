/*
 * Checks how byte ranges of a file, or of a block of memory, are served through two separately
 * named windows. The fixture writes a known pattern to a scratch file, opens it and compares what
 * each read returns with the pattern at the same offset. Exact reads must give the whole range or
 * nothing, while up-to reads may come back shorter. Scoped narrowing objects move the readable
 * bounds and put them back when they are destroyed. The last test opens a path once for both its
 * first bytes and a file handle, and feeds that handle to the same reader.
 */
#include "objfile/BinaryInput.h"
#include "platform/InputFile.h"
#include "support/ScratchFile.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Window = CBinaryInput::Window;

// A file larger than three windows whose every byte tells its position.
std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // The factor 7 alone would repeat every 256 bytes, so i / 251 shifts each stretch: byte 0 is
    // 0, but byte 256 is 1792 + 1 = 1793, which masks to 1. A read served from the wrong offset
    // therefore shows up as different bytes.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class BinaryInputTest : public ::testing::Test {
protected:
    // The extra 1234 bytes leave a partial window at the end of the file, so reads near Size meet
    // a window that cannot be filled.
    static constexpr std::size_t Size = 3 * CBinaryInput::WindowSize + 1234;

    BinaryInputTest()
        : m_pattern(PatternBytes(Size)), m_file(m_pattern),
          m_handle(OpenForReading(m_file.Path(), true)), m_in(m_handle.get()) {}

    void ExpectBytes(ByteSpan bytes, std::uint64_t at) {
        // substr throws when its start lies past the end, so the range is checked first. In a
        // helper, ASSERT leaves the helper alone and the calling test goes on.
        ASSERT_LE(at + bytes.size(), m_pattern.size());
        EXPECT_EQ(AsChars(bytes), std::string_view(m_pattern).substr(at, bytes.size()))
            << "at " << at;
    }

    // Declaration order matters: the file is written from the pattern, the handle opens the file,
    // and the input reads from the handle. Destruction runs in reverse, so the input goes before
    // the handle and the handle before the file.
    std::string m_pattern;
    ScratchFile m_file;
    FilePtr m_handle;
    CBinaryInput m_in;
};

TEST_F(BinaryInputTest, MeasuresTheFileAndStartsAtZero) {
    EXPECT_EQ(m_in.GetSize(), Size);
    EXPECT_EQ(m_in.GetStart(), 0U);
    EXPECT_EQ(m_in.GetLimit(), Size);
    {
        const CBinaryInput::CNarrowing region(m_in, 77, Size);
        EXPECT_EQ(m_in.GetStart(), 77U);
    }
    EXPECT_EQ(m_in.GetStart(), 0U);
}

// A narrowed region (a library member) is all there is to read: nothing
// before its start, nothing from its limit on, across windows too; a region
// narrowed again stays inside the one before.
TEST_F(BinaryInputTest, ReadsStayInsideANarrowedRegion) {
    constexpr std::uint64_t Start = 1000;
    // The limit lies 5000 bytes into the second window's worth of the file, so the region cannot
    // fit in one window.
    constexpr std::uint64_t Limit = CBinaryInput::WindowSize + 5000;
    // Both windows hold bytes of the whole file before the region narrows.
    ASSERT_TRUE(m_in.Read(Window::Records, 0, CBinaryInput::WindowSize));
    ASSERT_TRUE(m_in.Read(Window::Strings, Limit - 100, 1000));
    {
        const CBinaryInput::CNarrowing region(m_in, Start, Limit);
        EXPECT_EQ(m_in.GetLimit(), Limit);
        // The second byte asked for is inside the region, yet a start before it refuses the read.
        // ReadUpTo gives nothing here either: it shortens a range at its end but does not move its
        // start.
        EXPECT_FALSE(m_in.Read(Window::Records, Start - 1, 2));
        EXPECT_TRUE(m_in.ReadUpTo(Window::Records, Start - 1, 2).empty());
        ExpectBytes(*m_in.Read(Window::Records, Start, 18), Start);
        // These 18 bytes end exactly at the limit. One byte later the exact read fails as a whole,
        // while ReadUpTo cuts 511 down to the 5 bytes that remain.
        ExpectBytes(*m_in.Read(Window::Strings, Limit - 18, 18), Limit - 18);
        EXPECT_FALSE(m_in.Read(Window::Strings, Limit - 17, 18));
        EXPECT_EQ(m_in.ReadUpTo(Window::Strings, Limit - 5, 511).size(), 5U);
        EXPECT_TRUE(m_in.ReadUpTo(Window::Records, Limit, 1).empty());
        {
            // Asking for the whole file inside a region must not widen it: 0 is raised to Start
            // and Size is lowered to Limit.
            const CBinaryInput::CNarrowing inner(m_in, 0, Size);
            EXPECT_EQ(m_in.GetStart(), Start);
            EXPECT_EQ(m_in.GetLimit(), Limit);
        }
        // A region wholly past the outer limit collapses to an empty one, with start equal to
        // limit, instead of reaching bytes the outer region hides.
        const CBinaryInput::CNarrowing empty(m_in, Limit + 10, Limit + 20);
        EXPECT_EQ(m_in.GetStart(), m_in.GetLimit());
        EXPECT_TRUE(m_in.ReadUpTo(Window::Records, m_in.GetStart(), 1).empty());
    }
    EXPECT_EQ(m_in.GetLimit(), Size);
    ExpectBytes(*m_in.Read(Window::Records, Limit, 18), Limit);
}

TEST_F(BinaryInputTest, ReadGivesExactlyTheBytesAskedForOrNothing) {
    struct Case {
        std::uint64_t at;
        std::size_t count;
        bool whole;
    };
    // An empty read at Size succeeds, since it needs no byte there, but a start past Size fails.
    // In the wrap-around row, 2^64 - 3 plus 18 would come to 15 in 64 bits and look like a range
    // near the front. The last row is refused for its length, although the file holds that many
    // bytes.
    const Case cases[] = {
        {0, 1, true},
        {0, CBinaryInput::WindowSize, true},
        {CBinaryInput::WindowSize - 3, 18, true}, // across a window's end
        {Size - 18, 18, true},
        {Size - 17, 18, false},
        {Size, 1, false},
        {Size, 0, true},
        {Size + 1000, 4, false},
        {~std::uint64_t{0} - 2, 18, false}, // no wrap-around
        {0, CBinaryInput::WindowSize + 1, false},
    };
    for (const Case& c : cases) {
        for (Window window : {Window::Records, Window::Strings}) {
            const std::optional<ByteSpan> bytes = m_in.Read(window, c.at, c.count);
            ASSERT_EQ(bytes.has_value(), c.whole) << c.at << " " << c.count;
            if (bytes) {
                EXPECT_EQ(bytes->size(), c.count);
                ExpectBytes(*bytes, c.at);
            }
        }
    }
}

TEST_F(BinaryInputTest, ReadUpToStopsAtTheEndOfTheFile) {
    EXPECT_EQ(m_in.ReadUpTo(Window::Strings, Size - 5, 511).size(), 5U);
    ExpectBytes(m_in.ReadUpTo(Window::Strings, Size - 5, 511), Size - 5);
    EXPECT_TRUE(m_in.ReadUpTo(Window::Strings, Size, 511).empty());
    EXPECT_TRUE(m_in.ReadUpTo(Window::Strings, Size + 1, 511).empty());
    EXPECT_EQ(m_in.ReadUpTo(Window::Records, 10, 511).size(), 511U);
}

TEST_F(BinaryInputTest, FixedReadsCutFieldsFromTheRightPlace) {
    const auto record = m_in.ReadFixed<4>(Window::Records, 1000);
    ASSERT_TRUE(record);
    // Plain char may be signed, so the byte passes through unsigned char first; otherwise 0x80 and
    // above would fill the upper bits with ones.
    const auto expected = [this](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(m_pattern[i]));
    };
    // The pattern bytes from 1000 on are 0x5B, 0x62, 0x69 and 0x70, so the little-endian value is
    // 0x7069625B and its upper half, read next, is 0x7069.
    EXPECT_EQ(LoadLe32(*record),
              expected(1000) | expected(1001) << 8 | expected(1002) << 16 | expected(1003) << 24);
    EXPECT_EQ(LoadLe16(record->subspan<2, 2>()), expected(1002) | expected(1003) << 8);
    EXPECT_FALSE(m_in.ReadFixed<4>(Window::Records, Size - 3));
}

// Two regions far apart, read in turn and at random, as a symbol table and
// its string table are: every byte served is the file's.
TEST_F(BinaryInputTest, AlternatingAndRandomReadsServeTheFilesBytes) {
    std::mt19937 random(12345);
    std::uint64_t symbols = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto records = m_in.Read(Window::Records, symbols, 18);
        ASSERT_TRUE(records);
        ExpectBytes(*records, symbols);
        // The remainder keeps the position below Size - 18, so a whole record fits on every turn
        // and the exact read must succeed.
        symbols = (symbols + 18) % (Size - 18);
        const std::uint64_t at = random() % Size;
        const std::size_t count = random() % 600;
        ExpectBytes(m_in.ReadUpTo(Window::Strings, at, count), at);
    }
}

// Bytes in memory are read through the same interface, as the file of the
// same bytes is, and each view points into them.
TEST_F(BinaryInputTest, BytesInMemoryReadAsTheFileOfTheSameBytes) {
    const ByteSpan bytes(reinterpret_cast<const std::uint8_t*>(m_pattern.data()), m_pattern.size());
    CBinaryInput memory(bytes);
    EXPECT_EQ(memory.GetSize(), Size);
    EXPECT_EQ(memory.GetLimit(), Size);
    std::mt19937 random(54321);
    for (int i = 0; i < 5000; ++i) {
        // Starts up to 99 bytes past the end are included, so both sources must also agree on
        // reads that have nothing to give.
        const std::uint64_t at = random() % (Size + 100);
        const std::size_t count = random() % 800;
        const Window window = i % 2 == 0 ? Window::Records : Window::Strings;
        const ByteSpan fromMemory = memory.ReadUpTo(window, at, count);
        EXPECT_EQ(AsChars(fromMemory), AsChars(m_in.ReadUpTo(window, at, count))) << at;
        // An empty view has no address worth comparing, and for a start past the end the expected
        // pointer itself would be out of range.
        if (!fromMemory.empty()) {
            EXPECT_EQ(fromMemory.data(), bytes.data() + at);
        }
        EXPECT_EQ(memory.Read(window, at, count).has_value(),
                  m_in.Read(window, at, count).has_value());
    }
    // The one-window bound holds for memory too, though all the bytes are at hand: the exact read
    // fails and the up-to read is cut to WindowSize.
    EXPECT_FALSE(memory.Read(Window::Records, 0, CBinaryInput::WindowSize + 1));
    EXPECT_EQ(memory.ReadUpTo(Window::Records, 0, 2 * CBinaryInput::WindowSize).size(),
              CBinaryInput::WindowSize);
}

TEST(BinaryInputMemory, ANarrowedRegionIsAllThereIsToRead) {
    const std::string text = "0123456789";
    CBinaryInput in(ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    {
        // Offsets stay those of the whole text: 3 to 7 covers "3456", and a read from 5 stops at
        // the limit with "56".
        const CBinaryInput::CNarrowing region(in, 3, 7);
        EXPECT_FALSE(in.Read(Window::Records, 2, 1));
        EXPECT_EQ(AsChars(*in.Read(Window::Records, 3, 4)), "3456");
        EXPECT_EQ(AsChars(in.ReadUpTo(Window::Strings, 5, 100)), "56");
        EXPECT_TRUE(in.ReadUpTo(Window::Strings, 7, 1).empty());
    }
    EXPECT_EQ(AsChars(in.ReadUpTo(Window::Strings, 5, 100)), "56789");
    CBinaryInput none{ByteSpan{}};
    EXPECT_EQ(none.GetSize(), 0U);
    EXPECT_TRUE(none.ReadUpTo(Window::Records, 0, 1).empty());
}

TEST(BinaryInputEmptyFile, HasNothingToRead) {
    const ScratchFile file("");
    const FilePtr handle = OpenForReading(file.Path(), true);
    CBinaryInput in(handle.get());
    EXPECT_EQ(in.GetSize(), 0U);
    EXPECT_FALSE(in.Read(Window::Records, 0, 1));
    EXPECT_TRUE(in.ReadUpTo(Window::Strings, 0, 10).empty());
}

} // namespace

namespace {
// One open gives a source's first bytes, as the format tests read them, and
// the file its reader reads whole; a folder and a missing file give neither.
TEST(OpenWithStart, GivesTheFirstBytesAndTheFileToRead) {
    const std::string pattern = PatternBytes(100000);
    const ScratchFile file(pattern);
    CFileWithStart opened = OpenWithStart(file.Path(), 20);
    EXPECT_EQ(opened.m_strStart, pattern.substr(0, 20));
    EXPECT_EQ(ReadFileStart(file.Path(), 20, /*rejectFolder=*/true), pattern.substr(0, 20));
#if !defined(_WIN32)
    ASSERT_TRUE(opened.m_file);
    // The opening has already taken the first 20 bytes, yet offset 0 must still mean the first
    // byte of the file.
    CBinaryInput in(opened.m_file.get());
    EXPECT_EQ(in.GetSize(), pattern.size());
    const std::optional<ByteSpan> bytes = in.Read(Window::Records, 0, 1000);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(AsChars(*bytes), pattern.substr(0, 1000));
#endif

    // A file shorter than the 20 bytes asked for gives what it has, without padding and without
    // failing.
    const ScratchFile small("abc");
    EXPECT_EQ(OpenWithStart(small.Path(), 20).m_strStart, "abc");
    EXPECT_EQ(ReadFileStart(small.Path(), 20, /*rejectFolder=*/true), "abc");

    const std::string folder = file.Folder().Path().string();
    EXPECT_EQ(OpenWithStart(folder, 20).m_strStart, "");
    EXPECT_FALSE(OpenWithStart(folder, 20).m_file);
    // ReadFileStart reports failure by having no value, whereas OpenWithStart gives an empty start
    // and no file. An empty path fails even when folders are not rejected.
    EXPECT_FALSE(ReadFileStart(folder, 20, /*rejectFolder=*/true));
    const std::string missing = folder + "/missing.obj";
    EXPECT_EQ(OpenWithStart(missing, 20).m_strStart, "");
    EXPECT_FALSE(OpenWithStart(missing, 20).m_file);
    EXPECT_FALSE(ReadFileStart(missing, 20, /*rejectFolder=*/true));
    EXPECT_FALSE(ReadFileStart("", 20, /*rejectFolder=*/false));
}
} // namespace
