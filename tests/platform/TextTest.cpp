/*
 * Checks number reading, the search for a number after an @ sign, and upper-casing in
 * Windows-1252.
 */
#include "platform/Number.h"
#include "platform/UpperCase.h"

#include <gtest/gtest.h>

// Reading stops at the first character that does not fit, and no digits give 0. Values wrap at 32
// bits: 4294967297 gives 1. The flag decides whether a line feed may be skipped before the number;
// blanks and tabs are skipped either way.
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

TEST(Number, TheNumberAfterTheFirstSignFromAPosition) {
    const SignedNumber first = NumberAfterSign("f @12 @3", 0, true);
    EXPECT_EQ(first.m_nSign, 2u);
    EXPECT_EQ(first.m_nValue, 12u);
    // The search from 3 starts behind the first sign, at 2, and so finds the one at 6.
    const SignedNumber second = NumberAfterSign("f @12 @3", 3, true);
    EXPECT_EQ(second.m_nSign, 6u);
    EXPECT_EQ(second.m_nValue, 3u);
    EXPECT_EQ(NumberAfterSign("f @ \n7", 0, false).m_nValue, 0u);
    EXPECT_EQ(NumberAfterSign("f @ \n7", 0, true).m_nValue, 7u);
    const SignedNumber none = NumberAfterSign("f 12", 0, true);
    EXPECT_EQ(none.m_nSign, std::string_view::npos);
    EXPECT_EQ(none.m_nValue, 0u);
}

TEST(UpperCase, Windows1252MappingOf32BitBuild) {
    EXPECT_EQ(ToUpper("a.obj"), "A.OBJ");
    // 0xF7 and 0xDF stay as they are, for they have no capital in this code page; 0xFF becomes
    // 0x9F.
    EXPECT_EQ(ToUpper("\xE0\xF7\xFE\xFF\x9A\x9C\x9E\xDF"), "\xC0\xF7\xDE\x9F\x8A\x8C\x8E\xDF");
    EXPECT_TRUE(EqualsNoCase("WIN32", "Win32"));
    EXPECT_FALSE(EqualsNoCase("WIN32X", "Win32"));
}
