// Limits and bad input: long texts, the nesting bound, arbitrary bytes.
#include "BorlandTestSupport.h"

#include "unmangle/borland/BorlandDecoder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Pushes the decoder to its limits and compares what is left of the text. The length tests decode
// one name into a large area and again through UnmangleBorlandName, which cuts at 511 characters.
// The nesting test drives CBorlandDecoder directly to choose its own bound, and another test fills
// CBorlandText by hand. The last two feed random and altered names, where no exact text is
// expected.
std::string Repeat(std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST(BorlandLimits, TextsLongerThan511AreMadeInFullAndThenCut) {
    // A bare function type whose nine parameters come to over 600
    // characters; its return type "int" still moves in front of them.
    const std::string name = "@f$qqpqggggg$v" + Repeat("t1", 8) + "$i";
    // A size of 20000 leaves room for the uncut text, which serves as the reference for the cut
    // one.
    const Decoded full = Decode(name, WithSignature, 20000);
    const std::string pointer =
        "void(near*)(long double,long double,long double,long double,long double)";
    // Each pointer text has 72 characters, so nine of them with eight commas make 656, and the
    // whole text comes to 664.
    std::string expected = "f(int(" + pointer;
    for (int i = 0; i < 8; ++i)
        expected += "," + pointer;
    expected += "))";
    EXPECT_EQ(full.text, expected);
    // The cut must come after the return type has moved: "int" is read last but has to appear near
    // the front of the 511 characters kept.
    const std::string cut = UnmangleBorlandName(name);
    EXPECT_EQ(cut, expected.substr(0, 511));
}

TEST(BorlandLimits, TheLongestBackReferencesAreWrittenWhole) {
    // 62 characters: one text of 127 characters and 22 repeats of it.
    const std::string name = "@f$qpqgggggggggd$v" + Repeat("t1", 22);
    // The first argument and the opening take 18 characters, and 22 references of two characters
    // add 44.
    ASSERT_EQ(name.size(), 62u);
    const std::string argument = "void(near*)(long double,long double,long double,long double,"
                                 "long double,long double,long double,long double,long double,"
                                 "double)";
    const Decoded full = Decode(name, WithSignature, 20000);
    EXPECT_EQ(full.text, "f(" + argument + Repeat("," + argument, 22) + ")");
    // A failure past the 511th character: the mark is cut off with the rest.
    const std::string failing = "@f$qpqgggggggggd$v" + Repeat("t1", 21) + "t2";
    EXPECT_EQ(UnmangleBorlandName(failing), full.text.substr(0, 511));
    // "t2" names the second argument, which is itself a back-reference and so was not remembered.
    // Only the large size lets the mark be seen, after 22 complete arguments.
    EXPECT_TRUE(Decode(failing, WithSignature, 20000).text.ends_with(argument + ",..."));
}

// Decodes with a smaller nesting bound than the entry's.
std::string DecodeWithDepth(const std::string& name, unsigned depth) {
    borland::CBorlandDecoder decoder(name.c_str(), WithSignature, depth);
    // Classification comes before writing. WriteName's result is dropped because the table holds
    // successes and failures alike, and the text left behind is what gets compared.
    EXPECT_EQ(decoder.Classify(), borland::Classification::Named) << name;
    (void)decoder.WriteName();
    return std::string(decoder.GetText());
}

TEST(BorlandLimits, NestingPastTheBoundEndsTheWholeDecoding) {
    // Each pointer, function and innermost type takes one level: "pppc" needs four, so a bound of
    // 3 fails at the "c". Nothing after the failure is written, not even the "::f()" that would
    // follow a template scope.
    const struct {
        const char* name;
        unsigned depth;
        const char* text;
    } cases[] = {
        {"@f$qpppc", 4, "f(char near*near*near*)"},
        {"@f$qpppc", 3, "f(..."},
        {"@f$qipppc", 3, "f(int,..."},
        {"@f$qpqpc$v", 4, "f(void(near*)(char near*))"},
        {"@f$qpqpc$v", 3, "f((near*)(..."},
        {"@%T$tppc%@f$qv", 2, "T<..."},
        {"@f$q6%T$tpc", 1, "f(T<..."}, // template arguments nest inside the counted name
        {"@Foo@$oppi$qv", 2, "Foo::operator ..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeWithDepth(c.name, c.depth), c.text) << c.name << " at " << c.depth;
    // The deepest nesting 62 characters can hold is far within the entry's bound.
    const std::string deep = "@f$q" + std::string(57, 'p') + "c";
    // The first "p" accounts for "char near*" and the other 56 add one "near*" each.
    EXPECT_EQ(Decode(deep).text, "f(char near*" + Repeat("near*", 56) + ")");
}

TEST(BorlandLimits, TheOutputAreaRefusesWhatItCannotHold) {
    borland::CBorlandText text;
    const std::size_t capacity = borland::CBorlandText::Capacity;
    std::size_t pos = 0;
    // A successful write advances pos, which leaves exactly two free places for the checks below.
    ASSERT_TRUE(text.Write(pos, std::string(capacity - 2, 'x')));
    EXPECT_FALSE(text.Write(pos, "abc")) << "three characters after the last two places";
    EXPECT_EQ(pos, capacity - 2) << "a refused write moves nothing";
    EXPECT_EQ(text.Text().size(), capacity - 2);
    text.AppendAtEnd("...");
    EXPECT_EQ(text.Text(), std::string(capacity - 2, 'x') + "..") << "the mark as far as it fits";
    // At this position no place is left, so even a single character must be refused.
    std::size_t end = capacity;
    EXPECT_FALSE(text.Write(end, "a"));
    EXPECT_FALSE(text.CopyWithin(end, 0, 1));
}

// Grammar characters, so that random names reach deep into the decoder,
// and bytes of no character class.
constexpr std::string_view Alphabet = "@$%0123456789abcdefgilmnpqrstuvwxzMQTV\x80\xff";

TEST(BorlandBadInput, AnyBytesStayWithinTheBuffer) {
    // The fixed seed gives the same sequence on every run, so a failing name can be reproduced.
    std::mt19937 random(20240611);
    const unsigned sizes[] = {1, 2, 7, 64, 512};
    for (int round = 0; round < 20000; ++round) {
        std::string name = "@";
        const std::size_t length = random() % 90;
        for (std::size_t i = 0; i < length; ++i)
            name += Alphabet[random() % Alphabet.size()];
        const unsigned size = sizes[random() % std::size(sizes)];
        // With no expected text for a random name, only the range of the kind and the length limit
        // are checked.
        const Decoded decoded = Decode(name, static_cast<int>(random() % 4), size);
        ASSERT_GE(decoded.kind, NotDecoded) << name;
        ASSERT_LE(decoded.kind, ThunkName) << name;
        ASSERT_LE(UnmangleBorlandName(name).size(), 511u) << name;
    }
}

TEST(BorlandBadInput, EveryCutAndChangeOfTheWorkedExamples) {
    const char* examples[] = {
        "@Foo@bar$qxupcr3Foo",      "@Foo@$basg$qrx3Foo", "@ns@%vector$ti%@size$qv",
        "@%T$t11%vector$ti%%@f$qv", "@%T$mi$A@B$c%@f$qv", "@f$qM3Fooqpqv$i$v",
        "@f$qa10$a3$pqi$v",         "@$vc1$12$3$4$",      "@Foo@$opc$qv",
        "@f$qipqc$vt1t2",
    };
    for (const std::string example : examples) {
        // The bound is inclusive, so the cuts run from the empty string to the whole example.
        for (std::size_t cut = 0; cut <= example.size(); ++cut)
            (void)Decode(example.substr(0, cut), WithSignature, 16);
        // Starting at 1 keeps the leading "@" in place.
        for (std::size_t pos = 1; pos < example.size(); ++pos) {
            for (const char c : Alphabet) {
                // A fresh copy for each character keeps the change to one position at a time.
                std::string changed = example;
                changed[pos] = c;
                (void)Decode(changed, WithSignature, 24);
                (void)Decode(changed, WithoutScope, 512);
            }
        }
    }
}

} // namespace
