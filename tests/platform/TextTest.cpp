#include "platform/Number.h"
#include "platform/UpperCase.h"

#include <gtest/gtest.h>

TEST(Number, ReadsLikeTheRunTime) {
    struct Case {
        const char* text;
        bool allWhiteSpace;
        std::uint32_t value;
    } cases[] = {
        {"12abc", true, 12},  {"xyz", true, 0},   {"  +7", true, 7},  {"-1", true, 0xFFFFFFFFu},
        {"\t 42", false, 42}, {"\n42", false, 0}, {"\n42", true, 42}, {"4294967297", true, 1},
        {"- 5", true, 0},     {"", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber(c.text, c.allWhiteSpace), c.value) << '"' << c.text << '"';
}

TEST(UpperCase, Windows1252MappingOf32BitBuild) {
    EXPECT_EQ(ToUpper("a.obj"), "A.OBJ");
    EXPECT_EQ(ToUpper("\xE0\xF7\xFE\xFF\x9A\x9C\x9E\xDF"), "\xC0\xF7\xDE\x9F\x8A\x8C\x8E\xDF");
    EXPECT_TRUE(EqualsNoCase("WIN32", "Win32"));
    EXPECT_FALSE(EqualsNoCase("WIN32X", "Win32"));
}
