#include "exports/EntryLines.h"
#include "exports/EntryList.h"
#include "platform/TextWriter.h"
#include "support/FailingAllocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>

namespace {
// The module's text as the writer makes it for a small module: one entry
// after the other.
std::string OneByOne(const CEntryList& entries, bool verbose, bool win32, CommentRules rules) {
    std::string text;
    std::optional<std::string> comment;
    for (const CNameDef* entry : entries) {
        const std::string* given = EntryComment(*entry, verbose, rules, comment);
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
                for (const CommentRules rules : {CommentRules::Older, CommentRules::Today}) {
                    CEntryLines lines(entries.Span(), verbose, win32, rules);
                    ASSERT_EQ(AllParts(lines), OneByOne(entries, verbose, win32, rules))
                        << count << " entries, verbose " << verbose << ", win32 " << win32
                        << ", today " << (rules == CommentRules::Today);
                }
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
        CEntryLines lines(entries.Span(), true, true, CommentRules::Today);
        std::string_view part;
        for (std::size_t i = 0; i < taken; ++i)
            ASSERT_TRUE(lines.Next(part));
    }
}

// Memory that runs out on the workers reaches the writer as std::bad_alloc
// from the batch it waits for; the workers end with the lines' object.
// Allocations fail on the workers only, from each one in turn on.
TEST(EntryLines, MemoryRunningOutOnAWorkerReachesTheWriter) {
    CEntryList entries;
    for (std::size_t i = 0; i < 4 * CEntryLines::Batch; ++i)
        entries.Add("?f@@YAXH@Z", 10);
    if (!CEntryLines::IsWorthThreads(entries.Span().size()))
        GTEST_SKIP() << "one core: the writer makes every batch itself";
    const std::size_t made = CountAllocations(
        [&] {
            CEntryLines lines(entries.Span(), true, true, CommentRules::Today);
            AllParts(lines);
        },
        CFailingAllocations::Threads::Others);
    ASSERT_GT(made, 0u);
    for (const std::size_t after : {std::size_t{0}, made / 3, made / 2}) {
        bool thrown = false;
        {
            const CFailingAllocations failing(after, CFailingAllocations::Threads::Others);
            try {
                CEntryLines lines(entries.Span(), true, true, CommentRules::Today);
                AllParts(lines);
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        }
        EXPECT_TRUE(thrown) << "allocation " << after << " of " << made;
    }
}

namespace {
// A function of ten parameters of one class, the nine after the first as
// back-references: its text is ten times the class name long.
std::string TenOfOneClass(std::size_t nameLength) {
    return "?f@@YAXV" + std::string(nameLength, 'A') + "@@000000000@Z";
}

std::string TenOfOneClassText(std::size_t nameLength) {
    std::string text = "void __cdecl f(";
    for (int i = 0; i < 10; ++i)
        text.append(i == 0 ? "" : ", ").append("class ").append(nameLength, 'A');
    return text + ")";
}
} // namespace

// Modules whose lines range from a few bytes to tens of KiB, the long ones
// alone, in clusters and after a long run of short ones (so that a job
// claimed by the size of short entries meets long ones), made under budgets
// from one byte to more than the module, by the writer alone and by several
// workers: the text is the text of one entry after the other, and the text
// held at once stays within twice the budget and a few of the longest
// entries' lines.
TEST(EntryLines, SmallBudgetsKeepTheTextAndBoundWhatIsHeld) {
    CEntryList entries;
    for (std::size_t i = 0; i < 700; ++i) {
        const std::string name = i < 400 ? "?g" + std::to_string(i) + "@@YAXH@Z"
                                 : i % 23 == 0 || (i >= 600 && i < 606) ? TenOfOneClass(100 + 8 * i)
                                                                        : "_c" + std::to_string(i);
        entries.Add(name.data(), static_cast<int>(name.size()))
            .SetOrdinal(static_cast<settings::Ordinal>(i + 1));
    }
    for (const CommentRules rules : {CommentRules::Older, CommentRules::Today}) {
        std::size_t largest = 0;
        for (const CNameDef* entry : entries) {
            std::optional<std::string> comment;
            largest = std::max(largest,
                               EntryLinesRoom(*entry, EntryComment(*entry, true, rules, comment)));
        }
        const std::string texts[] = {OneByOne(entries, false, true, rules),
                                     OneByOne(entries, true, true, rules)};
        ASSERT_GT(texts[1].size(), 100'000u);
        for (const std::size_t budget : {std::size_t{1}, std::size_t{700}, std::size_t{9'000},
                                         std::size_t{60'000}, std::size_t{1} << 22}) {
            for (const std::size_t workers : {0u, 1u, 3u, 8u}) {
                const CEntryLines::Limits limits{budget, workers};
                const std::string shown = "budget " + std::to_string(budget) + ", workers " +
                                          std::to_string(workers) + ", today " +
                                          std::to_string(rules == CommentRules::Today);
                for (const bool verbose : {false, true}) {
                    CEntryLines lines(entries.Span(), verbose, true, rules, limits);
                    ASSERT_EQ(AllParts(lines), texts[verbose]) << shown;
                    EXPECT_LE(lines.PeakHeld(), 2 * budget + (workers + 2) * (largest + 1))
                        << shown;
                }
                // A writer that stops part-way leaves no worker waiting for room.
                CEntryLines lines(entries.Span(), true, true, rules, limits);
                std::string_view part;
                ASSERT_TRUE(lines.Next(part));
                ASSERT_TRUE(lines.Next(part));
            }
        }
    }
}

// The comment each rule gives a name, and the entry's lines with it for both
// targets: under today's rules a name no decoder reads has no comment lines.
TEST(EntryLines, CommentsUnderBothRules) {
    struct Case {
        std::string name;
        std::string older;
        std::optional<std::string> today;
    };
    const std::string past511 = TenOfOneClass(50);
    const Case cases[] = {
        // Read by both Microsoft-scheme decoders, each in its own way.
        {"?f@@YAXH@Z", "void cdecl f(int )", "void __cdecl f(int)"},
        {"?f@@YAXVA@B@@@Z", "void cdecl f(A::B )", "void __cdecl f(class B::A)"},
        {"??_7Shape@@6B@", "const Shape::vftable", "const Shape::`vftable'"},
        // Read by the current decoder only.
        {"??$twice@H@@YAHH@Z", "not unmangle-able: ??$twice@H@@YAHH@Z",
         "int __cdecl twice<int>(int)"},
        {"?f@@YAXPEAVA@@@Z", "not unmangle-able: ?f@@YAXPEAVA@@@Z", "void __cdecl f(class A *)"},
        // Read by the older decoder only: the parameter list lacks its end.
        {"?f@@YAXHHZ", "void cdecl f(int ,int ,...)", std::nullopt},
        // The Borland scheme reads the same under both rules.
        {"@Foo$qi", "Foo(int)", "Foo(int)"},
        {"@Fo\no$qi", "Fo\\no(int)", "Fo\\no(int)"},
        // C names, names that do not decode, the empty name.
        {"_main", "not unmangle-able: _main", std::nullopt},
        {"_DllMain@12", "not unmangle-able: _DllMain@12", std::nullopt},
        {"?bad\n\r@@", "not unmangle-able: ?bad\\n\\r@@", std::nullopt},
        {"", "not unmangle-able: ", std::nullopt},
        // Line breaks in a decoded text are escaped under both rules.
        {"?a\nb@@3HA", "int a\\nb", "int a\\nb"},
        {"?a\rb@@YAXXZ", "void cdecl a\\rb()", "void __cdecl a\\rb(void)"},
        // A text of 512 characters or more is past the older decoder; the
        // current one gives it whole up to 64 KiB, and nothing past that.
        {past511, "not unmangle-able: " + past511, TenOfOneClassText(50)},
        {TenOfOneClass(6500), "not unmangle-able: " + TenOfOneClass(6500), TenOfOneClassText(6500)},
        {TenOfOneClass(6600), "not unmangle-able: " + TenOfOneClass(6600), std::nullopt},
    };
    const std::string_view end = CTextWriter::LineEnd;
    for (const Case& c : cases) {
        CEntryList entries;
        CNameDef& entry = entries.Add(c.name.data(), static_cast<int>(c.name.size()));
        entry.SetOrdinal(5);
        const std::string shown = c.name.substr(0, 40);
        EXPECT_EQ(CommentText(entry, CommentRules::Older), c.older) << shown;
        EXPECT_EQ(CommentText(entry, CommentRules::Today), c.today) << shown;
        for (const bool win32 : {false, true}) {
            const std::string exportLine =
                "  " + (win32 ? entry.GetExportText32() : entry.GetExportText16()) +
                std::string(end);
            const auto lines = [&](const std::optional<std::string>& comment) {
                return comment
                           ? std::string(end) + "  ;  " + *comment + std::string(end) + exportLine
                           : exportLine;
            };
            for (const CommentRules rules : {CommentRules::Older, CommentRules::Today}) {
                const std::optional<std::string>& comment =
                    rules == CommentRules::Older ? std::optional(c.older) : c.today;
                EXPECT_EQ(OneByOne(entries, true, win32, rules), lines(comment)) << shown;
                EXPECT_EQ(OneByOne(entries, false, win32, rules), exportLine) << shown;
            }
        }
    }
}
