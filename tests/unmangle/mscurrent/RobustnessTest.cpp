// Bad and extreme input: random bytes, every prefix and every one-letter
// change of the tables' names, the nesting bound, and names whose text grows
// exponentially.
#include "McTestSupport.h"

#include "unmangle/common/NestingGuard.h"
#include "unmangle/mscurrent/MsCurrentDecoder.h"
#include "unmangle/mscurrent/MsCurrentPrinter.h"
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using mscurrent::CMsCurrentDecoder;
using mscurrent::CMsCurrentPrinter;
using mscurrent::NoNode;

std::string Repeat(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// Decodes and checks what holds for every input.
void ExpectSafe(std::string_view name) {
    const std::string text = DecodeExactly(name);
    EXPECT_LE(text.size(), CMsCurrentPrinter::MaxText) << name;
    EXPECT_EQ(DecodeExactly(name), text) << "a second decoding differs: " << name;
}

TEST(McRobustness, RandomBytesDecodeSafely) {
    std::mt19937 random(20261226);
    constexpr std::string_view Letters = "?@$_0123456789ABCDEHPQVWXYZ";
    for (int round = 0; round < 20000; ++round) {
        std::string name = "?";
        const std::size_t length = random() % 48;
        const bool bAnyByte = round % 2 == 0;
        for (std::size_t i = 0; i < length; ++i)
            name +=
                bAnyByte ? static_cast<char>(random() % 256) : Letters[random() % Letters.size()];
        ExpectSafe(name);
    }
}

TEST(McRobustness, EveryPrefixAndChangeOfTheTablesDecodesSafely) {
    constexpr std::string_view Replacements("?@$_09AHPQVYZ\0\xff", 15);
    for (const McFamily& family : CaseFamilies()) {
        for (const McCase& c : family.cases) {
            for (std::size_t length = 0; length < c.name.size(); ++length)
                ExpectSafe(c.name.substr(0, length));
            std::string changed(c.name);
            for (std::size_t at = 0; at < changed.size(); ++at) {
                const char original = changed[at];
                for (const char replacement : Replacements) {
                    changed[at] = replacement;
                    ExpectSafe(changed);
                }
                changed[at] = original;
            }
        }
    }
}

// A variable of `depth` pointers to int: the symbol and each type reading
// count one level.
std::string NestedPointers(std::size_t depth) {
    return "?x@@3" + Repeat("PA", depth) + "HA";
}

// Class templates nested `depth` deep: each counts a template name and a type.
std::string NestedTemplates(std::size_t depth) {
    return "?x@@3" + Repeat("V?$A@", depth) + "H" + Repeat("@@", depth) + "A";
}

TEST(McRobustness, NestingPassesAtTheBoundAndFailsPastIt) {
    constexpr std::size_t Levels = unmangle::MaxNesting;
    EXPECT_NE(DecodeExactly(NestedPointers(Levels - 2)), "");
    EXPECT_EQ(DecodeExactly(NestedPointers(Levels - 1)), "");
    EXPECT_NE(DecodeExactly(NestedTemplates((Levels - 2) / 2)), "");
    EXPECT_EQ(DecodeExactly(NestedTemplates((Levels - 2) / 2 + 1)), "");
    EXPECT_EQ(DecodeExactly(NestedPointers(100000)), "");
}

// Each level is a template whose arguments are the level below and a
// back-reference to it (name 1: name 0 is the template's own name): the text
// doubles per level.
std::string Doubling(std::size_t levels) {
    std::string type = "V?$B@PAH@@";
    for (std::size_t i = 0; i < levels; ++i)
        type = "V?$A@" + type + "V1@@@";
    return "?x@@3" + type + "A";
}

TEST(McRobustness, TextThatDoublesPerLevelHitsTheCapWithBoundedWork) {
    EXPECT_EQ(DecodeExactly(Doubling(3)),
              "class A<class A<class A<class B<int *>, class B<int *>>, class A<class B<int *>, "
              "class B<int *>>>, class A<class A<class B<int *>, class B<int *>>, class A<class "
              "B<int *>, class B<int *>>>> x");
    for (const std::size_t levels : {20u, 60u, 120u}) {
        const std::string name = Doubling(levels);
        CMsCurrentDecoder decoder;
        const mscurrent::NodeId root = decoder.Read(name);
        ASSERT_NE(root, NoNode);
        EXPECT_LE(decoder.Nodes().Size(), name.size());
        CMsCurrentPrinter printer(decoder.Nodes(), decoder.Items());
        EXPECT_EQ(printer.Print(root, 0), "");
        EXPECT_LE(printer.Steps(), CMsCurrentPrinter::MaxSteps + 1);
    }
}

// A parameter list that refers back to itself through function pointers.
TEST(McRobustness, ParameterBackReferencesStayBounded) {
    std::string name = "?f@@YAXPAH";
    for (char digit = '0'; digit <= '8'; ++digit)
        name += std::string("P6AX") + digit + digit + "@Z";
    name += "@Z";
    const std::string text = DecodeExactly(name);
    EXPECT_NE(text, "");
    EXPECT_LE(text.size(), CMsCurrentPrinter::MaxText);
}

} // namespace
