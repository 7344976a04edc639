// Bad and extreme input: the end of the input at every place, the length
// limit of a result, the bound on nesting, long and random byte strings.
#include "MsTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::string Repeat(std::string_view text, std::size_t count) {
    std::string result;
    result.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// Names that go through most steps; every prefix of them must decode to a
// text or to the empty text, reading nothing outside it.
constexpr std::string_view LongNames[] = {
    "?f@$A@THIBC@F000008F3SabC?5?$EB@R0@n@@UBEPAV$A@TH@@H0@Z",
    "??0A@n@@QAE@ABV0@PQA@@HP6AXH@ZP8A@@EXPAY02H@Z@Z",
    "?x@A@@2PAY123QBU$T@R1@@B",
    "??_7B@@6BA@C@@",
    "?f@@YAXP6AP6AVA@@XZVB@@@ZW4E@@OMNL0123Z",
    "??BA@@QEEPFVB@@XZ",
};

TEST(MsRobustness, EveryPrefixOfANameDecodesSafely) {
    for (const std::string_view name : LongNames) {
        for (std::size_t length = 0; length <= name.size(); ++length) {
            const std::string text = DecodeExactly(name.substr(0, length));
            EXPECT_LE(text.size(), 511u) << name.substr(0, length);
        }
        EXPECT_NE(DecodeExactly(name), "") << name;
    }
}

TEST(MsRobustness, TheEndOfTheInputAtEachKindOfPlace) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXPA", ""},  // a pointed-to type
        {"?f@@YAXP", ""},   // a modifier
        {"?f@@YAXVA", ""},  // a plain fragment
        {"?f@@YAXVA@", ""}, // a qualified name
        {"?f@@YAXY1", ""},  // array dimensions
        {"?f@@YAXW", ""},   // the letter after "W"
        {"?f@@YAXP6A", ""}, // a pointer to function
        {"?f@@YAXP8A", ""}, // the class of a member function pointer
        {"?f@@YAX", ""},    // an argument list
        {"?f@@YA", ""},     // a return type
        {"?f@@Y", ""},      // a calling convention
        {"?f@A@@Q", ""},    // an object qualifier
        {"?f@@", ""},       // a declaration letter
        {"?f@", ""},        // a scope
        {"??_", ""},        // an operator code
        {"?f@$A@S?$", ""},  // a string literal
        {"?f@$A@F", ""},    // a number argument
        {"?f@$A@I", ""},    // an encoded number
        {"?x@@3H", ""},     // a storage modifier
        // The two places where the end of the input is no failure: the list
        // after a virtual-table name and the second argument list.
        {"??_7A@@6B", "const A::vftable"},
        {"?f@@YAHX", "int cdecl f()"},
    };
    ExpectDecodings(cases);
}

TEST(MsRobustness, AResultOf512CharactersOrMoreIsTheEmptyText) {
    // "void cdecl f(" and ")" around the class name and its blank.
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + std::string(496, 'x') + "@@@Z").size(), 511u);
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + std::string(497, 'x') + "@@@Z"), "");
    // The access prefix counts.
    EXPECT_EQ(DecodeExactly("?f@A@@QAEXV" + std::string(483, 'x') + "@@@Z").size(), 511u);
    EXPECT_EQ(DecodeExactly("?f@A@@QAEXV" + std::string(484, 'x') + "@@@Z"), "");
    // "operator " before a conversion counts as well.
    EXPECT_EQ(DecodeExactly("??B" + std::string(478, 'x') + "@@QAEHXZ").size(), 511u);
    EXPECT_EQ(DecodeExactly("??B" + std::string(479, 'x') + "@@QAEHXZ"), "");
    // A long name itself.
    EXPECT_EQ(DecodeExactly("?" + std::string(600, 'x') + "@@YAXXZ"), "");
}

TEST(MsRobustness, LongTextsThatAreDroppedDoNotSpoilTheResult) {
    const std::string long600(600, 'x');
    // In the second argument list, in an argument dropped by the one after
    // it, in the unprinted list after a virtual-table name.
    EXPECT_EQ(DecodeExactly("?f@@YAXXV" + long600 + "@@"), "void cdecl f()");
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + long600 + "@@aH@Z"), "void cdecl f(int )");
    EXPECT_EQ(DecodeExactly("??_7A@@6B" + long600 + "@@"), "const A::vftable");
    // Remembered long texts are still long when they are referred to.
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + long600 + "@@aV1@@Z"), "");
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + long600 + "@@a0@Z"), "");
    EXPECT_EQ(DecodeExactly("?f@@YAXV" + long600 + "@@aH@Z"), "void cdecl f(int )");
}

TEST(MsRobustness, NestingIsBoundedAt256Levels) {
    // Each pointer and the final type are one type reading each.
    EXPECT_EQ(DecodeExactly("?x@@3" + Repeat("PA", 255) + "HA"),
              "int " + std::string(255, '*') + "x");
    EXPECT_EQ(DecodeExactly("?x@@3" + Repeat("PA", 256) + "HA"), "");
    // Template names count as levels too; their texts are not printed here.
    EXPECT_EQ(DecodeExactly("??_7A@@6B" + std::string(256, '$') + "A@" + std::string(256, '@')),
              "const A::vftable");
    EXPECT_EQ(DecodeExactly("??_7A@@6B" + std::string(257, '$') + "A@" + std::string(257, '@')),
              "");
    // Both together: one type reading, then the template names of its class.
    EXPECT_EQ(DecodeExactly("?f@@YAXXV" + std::string(255, '$') + "A@" + std::string(256, '@')),
              "void cdecl f()");
    EXPECT_EQ(DecodeExactly("?f@@YAXXV" + std::string(256, '$') + "A@" + std::string(257, '@')),
              "");
}

TEST(MsRobustness, NestedReturnTypesDecodeInLinearTime) {
    // Each pointer to function reads its return type twice; forty of them
    // nested would be read 2^40 times over if every reading were done anew.
    const std::size_t depth = 40;
    const std::string name = "?f@@YA" + Repeat("P6A", depth) + "X" + Repeat("XZ", depth) + "XZ";
    EXPECT_EQ(DecodeExactly(name), "void " + Repeat("cdecl (*)()", depth) + "cdecl f()");
    // The same with arguments that fill the list of types on the way.
    const std::string withArguments =
        "?f@@YA" + Repeat("P6A", 120) + "X" + Repeat("H0@Z", 120) + "XZ";
    EXPECT_EQ(DecodeExactly(withArguments), "");
}

TEST(MsRobustness, LongInputs) {
    constexpr std::size_t Length = 100000;
    const std::string patterns[] = {
        "?" + std::string(Length, 'P'),
        "?f@@YAX" + Repeat("PA", Length / 2),
        "?f@@YAX" + Repeat("PB", Length / 2) + "H@Z",
        "?" + std::string(Length, '$'),
        "?f@" + Repeat("$A@", Length / 3),
        "?f@" + Repeat("$A@R", Length / 4),
        "?" + std::string(Length, '@'),
        "?" + std::string(Length, '?'),
        "?f@@" + std::string(Length, '$') + "YAXXZ",
        "?f@@YAX" + Repeat("H", Length) + "@Z",
        "?f@@YAX" + Repeat("0", Length) + "@Z",
        "?f@@YAX" + Repeat("HaH", Length / 3) + "@Z",
        "?f@@YAXY" + Repeat("P", 8) + "@" + Repeat("0", Length),
        "?f@$A@" + Repeat("I0", Length / 2) + "@@QAEXXZ",
        "?f@$A@S" + Repeat("?$AA", Length / 4) + "@@@QAEXXZ",
        "?f@$A@" + Repeat("F000008F3", Length / 9) + "@@QAEXXZ",
        "?f@@YAX" + Repeat("VA@@", Length / 4) + "@Z",
        "?f@@YAX" + Repeat("P6AXXZ", Length / 6) + "@Z",
        "?f@@YA" + Repeat("P6A", Length / 3),
        "?" + Repeat("a@", Length / 2) + "@YAXXZ",
        "??_7A@@6B" + Repeat("A@", Length / 2),
        "??_7A@@6B" + Repeat("$A@", Length / 3),
    };
    for (const std::string& name : patterns) {
        const std::string text = DecodeExactly(name);
        EXPECT_LE(text.size(), 511u) << name.substr(0, 40);
    }
    EXPECT_EQ(DecodeExactly("?f@@" + std::string(Length, '$') + "YAXXZ"), "void cdecl f()");
    EXPECT_EQ(DecodeExactly("?f@@YAX" + Repeat("HaH", Length / 3) + "@Z"), "void cdecl f(int )");
}

TEST(MsRobustness, RandomByteStrings) {
    // Letters of the grammar are made likely, so that the strings get deep.
    static constexpr std::string_view Alphabet =
        "?@$_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz!\x80\xFF";
    std::mt19937 random(20240601);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t length = random() % (round < 19900 ? 64 : 4000);
        std::string name = "?";
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = random();
            name += pick % 8 == 0 ? static_cast<char>(pick >> 8)
                                  : Alphabet[(pick >> 8) % Alphabet.size()];
        }
        const std::string text = DecodeExactly(name);
        ASSERT_LE(text.size(), 511u) << name;
    }
}

TEST(MsRobustness, NothingIsKeptBetweenDecodings) {
    const std::string first = DecodeExactly("?f@a@b@c@d@e@f@g@h@i@@YAXHHHHHHHHHH@Z");
    EXPECT_EQ(DecodeExactly("?f@@YAXV1@@Z"), "");
    EXPECT_EQ(DecodeExactly("?f@@YAX0@Z"), "");
    EXPECT_EQ(DecodeExactly("?f@a@b@c@d@e@f@g@h@i@@YAXHHHHHHHHHH@Z"), first);
}

} // namespace
