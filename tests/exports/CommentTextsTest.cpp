#include "exports/CommentTexts.h"
#include "exports/DefWriter.h"
#include "exports/EntryList.h"

#include <gtest/gtest.h>

#include <string>

// Runs of every size around the point where threads start, with names of
// every kind: each text is the one that decoding the entry alone gives, in
// entry order.
TEST(CommentTexts, EqualDecodingOneEntryAfterTheOther) {
    const std::string kinds[] = {
        "?Create@CMyWnd@@QAEHXZ", "_main", "@Foo$qi", "?bad\n\r@@", "", "?f@@YAXH@Z"};
    for (const std::size_t count : {0u, 1u, 1023u, 1024u, 4099u, 8192u}) {
        CEntryList entries;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = kinds[i % 6] + (i % 7 == 0 ? std::to_string(i) : "");
            entries.Add(name.data(), static_cast<int>(name.size()));
        }
        const std::vector<std::string> texts = CommentTexts(entries.Span());
        ASSERT_EQ(texts.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(texts[i], EscapeLineBreaks(entries[i]->GetUnmangledText())) << i;
    }
}
