/*
 * Checks the percent conversions of FormatText and that zero padding sets a least width, not a
 * limit: 4 becomes 0004, while 12345 stays whole.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

TEST(Format, ConversionsAndPadding) {
    EXPECT_EQ(FormatText("'%s' -%c %d%%", {std::string_view("A.OBJ"), 'O', 127LL}),
              "'A.OBJ' -O 127%");
    std::string s;
    AppendZeroPadded(s, 4, 4);
    AppendZeroPadded(s, 4096, 4);
    AppendZeroPadded(s, 12345, 4);
    EXPECT_EQ(s, "0004409612345");
}
