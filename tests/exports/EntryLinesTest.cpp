#include "exports/EntryLines.h"
#include "exports/EntryList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The module's text as the writer makes it for a small module: one entry
// after the other.
std::string OneByOne(const CEntryList& entries, bool verbose, bool win32) {
    std::string text;
    for (const CNameDef* entry : entries) {
        const std::string comment = CommentText(*entry);
        const std::string* given = verbose ? &comment : nullptr;
        std::string lines(EntryLinesRoom(*entry, given), '\0');
        lines.resize(static_cast<std::size_t>(FormatEntryLines(lines.data(), *entry, given, win32) -
                                              lines.data()));
        text += lines;
    }
    return text;
}

std::string AllParts(CEntryLines& lines) {
    std::string text;
    for (std::string_view part; lines.Next(part);)
        text += part;
    return text;
}
} // namespace

// Modules of every size around the point where threads start and around
// batch ends, with names of every kind and ordinals or none, with and
// without comments, for both targets: the text made by the workers is the
// text of one entry after the other.
TEST(EntryLines, EqualFormattingOneEntryAfterTheOther) {
    const std::string kinds[] = {"?Create@CMyWnd@@QAEHXZ",
                                 "_main",
                                 "@Foo$qi",
                                 "?bad\n\r@@",
                                 "",
                                 "?f@@YAXH@Z",
                                 "_DllMain@12"};
    constexpr std::size_t Batch = CEntryLines::Batch;
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, 2 * Batch - 1, 2 * Batch, 5 * Batch + 3}) {
        CEntryList entries;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = kinds[i % 7] + (i % 5 == 0 ? std::to_string(i) : "");
            entries.Add(name.data(), static_cast<int>(name.size()))
                .SetOrdinal(static_cast<settings::Ordinal>(i % 3 == 0 ? 0 : i));
        }
        for (const bool verbose : {false, true}) {
            for (const bool win32 : {false, true}) {
                CEntryLines lines(entries.Span(), verbose, win32);
                ASSERT_EQ(AllParts(lines), OneByOne(entries, verbose, win32))
                    << count << " entries, verbose " << verbose << ", win32 " << win32;
            }
        }
    }
}

// A writer that stops part-way (a failed output) leaves no worker behind.
TEST(EntryLines, StoppingEarlyEndsTheWorkers) {
    CEntryList entries;
    for (std::size_t i = 0; i < 10 * CEntryLines::Batch; ++i)
        entries.Add("?f@@YAXH@Z", 10);
    for (const std::size_t taken : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
        CEntryLines lines(entries.Span(), true, true);
        std::string_view part;
        for (std::size_t i = 0; i < taken; ++i)
            ASSERT_TRUE(lines.Next(part));
    }
}
