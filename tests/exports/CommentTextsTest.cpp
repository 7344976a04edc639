#include "exports/CommentTexts.h"
#include "exports/DefWriter.h"
#include "exports/EntryList.h"

#include <gtest/gtest.h>

#include <string>

// Modules of every size around the point where workers start and around
// batch ends, with names of every kind: each text is the one that decoding
// the entry alone gives, in entry order.
TEST(CommentTexts, EqualDecodingOneEntryAfterTheOther) {
    const std::string kinds[] = {
        "?Create@CMyWnd@@QAEHXZ", "_main", "@Foo$qi", "?bad\n\r@@", "", "?f@@YAXH@Z"};
    constexpr std::size_t Batch = CCommentTexts::Batch;
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, 2 * Batch - 1, 2 * Batch, 5 * Batch + 3}) {
        CEntryList entries;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = kinds[i % 6] + (i % 7 == 0 ? std::to_string(i) : "");
            entries.Add(name.data(), static_cast<int>(name.size()));
        }
        CCommentTexts texts(entries.Span());
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(texts.Next(), EscapeLineBreaks(entries[i]->GetUnmangledText())) << i;
    }
}

// A writer that stops part-way (a failed output) leaves no worker behind.
TEST(CommentTexts, StoppingEarlyEndsTheWorkers) {
    CEntryList entries;
    for (std::size_t i = 0; i < 10 * CCommentTexts::Batch; ++i)
        entries.Add("?f@@YAXH@Z", 10);
    const std::string expected = entries[0]->GetUnmangledText();
    for (const std::size_t taken : {std::size_t{0}, std::size_t{1}, CCommentTexts::Batch + 1}) {
        CCommentTexts texts(entries.Span());
        for (std::size_t i = 0; i < taken; ++i)
            ASSERT_EQ(texts.Next(), expected);
    }
}
