// Pointer-to-function readings and template names inside return types are
// replayed instead of being read again; the results must be exactly those of
// reading every time, and the work must grow only with the length.
#include "unmangle/ms/MsDecoder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

std::string Decode(std::string_view name, bool replay) {
    ms::CMsDecoder decoder(name, replay);
    return decoder.Decode();
}

// Random names with nested pointers to functions in return types, names and
// types remembered on the way, back-references that resolve only later, and
// templates, so that the lists grow between the readings of a return type.
// With `bTemplates`, types are also template classes whose arguments are
// such types again, and classes of pointers to member functions.
class CNameMaker {
public:
    explicit CNameMaker(unsigned seed, bool bTemplates = false)
        : m_random(seed), m_bTemplates(bTemplates) {}

    std::string Name() {
        std::string name = Pick({"?f@@YA", "?f@A@@QAE", "?$T@H@@YA", "?f@$T@TH@@SA"});
        name += Type(0) + Arguments(0) + "Z";
        return Mutate(name);
    }

private:
    std::string Pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + m_random() % choices.size());
    }
    bool Chance(unsigned percent) { return m_random() % 100 < percent; }
    // The pieces in order (each one made before any is joined).
    static std::string Join(std::initializer_list<std::string> pieces) {
        std::string text;
        for (const std::string& piece : pieces)
            text += piece;
        return text;
    }

    std::string Type(int depth) {
        if (m_bTemplates && depth < 6 && Chance(25)) {
            if (Chance(70))
                return Join({"V", Template(depth + 1), "@"});
            return Join({"P8", Template(depth + 1), "@E", Type(depth + 1), "XZ"});
        }
        if (depth < 6 && Chance(45))
            return Pick({"P6A", "P7A", "P8A@@E", "Q6A", "P9", "P6M"}) + Type(depth + 1) +
                   Arguments(depth + 1) + Pick({"Z", "XZ", "H@Z"});
        if (depth < 6 && Chance(25))
            return Pick({"PA", "PB", "AB", "?B", "PQ", "Y01"}) + Type(depth + 1);
        return Pick({"H", "D", "X", "VA@@", "VB@@", "V0@", "V1@", "V2@", "V3@", "W4E@@", "V$T@TH@@",
                     "V$T@T0@@", "U1@"});
    }

    // Type arguments, nested template names, back-references to the
    // template's own lists, numbers.
    std::string Template(int depth) {
        std::string name = Pick({"$A@", "$B@", "$0"});
        const unsigned count = m_random() % 4;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned kind = m_random() % 6;
            if (kind <= 1)
                name += Join({"T", Type(depth + 1)});
            else if (kind == 2 && depth < 6)
                name += Join({"R", Template(depth + 1), "@"});
            else
                name += Pick({"R0@", "R1@", "T0", "T1", "I0", "F000008F3"});
        }
        return name + "@";
    }

    std::string Arguments(int depth) {
        if (Chance(20))
            return "X";
        std::string list;
        const unsigned count = 1 + m_random() % 4;
        for (unsigned i = 0; i < count; ++i)
            list += Chance(30) ? std::string(1, static_cast<char>('0' + m_random() % 10))
                               : Type(depth + 1);
        return list + (Chance(10) ? "Z" : "@");
    }

    // A few random edits reach the paths that well-formed names miss.
    std::string Mutate(std::string name) {
        static constexpr std::string_view Letters = "@$0129ABDHPQXYZ6";
        const unsigned edits = Chance(50) ? 0 : m_random() % 3;
        for (unsigned i = 0; i < edits && name.size() > 2; ++i) {
            const std::size_t at = 1 + m_random() % (name.size() - 1);
            if (Chance(50))
                name.erase(at, 1);
            else
                name.insert(at, 1, Letters[m_random() % Letters.size()]);
        }
        return name;
    }

    std::mt19937 m_random;
    bool m_bTemplates;
};

// A family of names that nest one level deeper at each step: `level` holds
// "#" where the level below goes (twice for the families whose length
// doubles), `innermost` is the deepest level.
struct CNestedShape {
    std::string_view prefix;
    std::string_view level;
    std::string_view innermost;
    std::string_view suffix;

    std::string Name(std::size_t depth) const {
        std::string inner(innermost);
        for (std::size_t i = 0; i < depth; ++i) {
            std::string next;
            for (const char c : level)
                next += c == '#' ? inner : std::string(1, c);
            inner = std::move(next);
        }
        return std::string(prefix) + inner + std::string(suffix);
    }
};

constexpr CNestedShape NestedShapes[] = {
    // Template arguments that are pointers to functions returning the next
    // template: one, two and three pointers to functions a level.
    {"?f@@YAXV", "$A@TP6AV#@XZ@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP6AP6AV#@XZXZ@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP6AP6AP6AV#@XZXZXZ@", "$A@TH@", "@@Z"},
    // The templates in the return type of the function, or of a pointer to
    // function that it returns; as the scope; as the type of data.
    {"?f@@YAV", "$A@TP6AV#@XZ@", "$A@TH@", "@XZ"},
    {"?f@@YAP6AV", "$A@TP6AV#@XZ@", "$A@TH@", "@XZXZ"},
    {"?f@", "$A@TP6AV#@XZ@", "$A@TH@", "@QAEXXZ"},
    {"?x@@3V", "$A@TP6AV#@XZ@", "$A@TH@", "@A"},
    // Back-references to the template's own lists.
    {"?f@@YAXV", "$A@TP6AV#@V0@V1@@Z@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP6AV#@01@ZT0@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP6AV#@XZR0@", "$A@TH@", "@@Z"},
    // The next template in the argument list, or as the class, of a
    // pointer to (member) function.
    {"?f@@YAXV", "$A@TP6AXV#@@Z@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP8#@@EXXZ@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP8B@@EV#@XZ@", "$A@TH@", "@@Z"},
    // Templates inside the return types of returned pointers to functions.
    {"?f@@YA", "P6AV$A@TP6A#XZ@@XZ", "X", "XZ"},
    // Two copies of the level below, in the return type and the arguments.
    {"?f@@YAXV", "$A@TP6AV#@V#@@Z@", "$A@TH@", "@@Z"},
    {"?f@@YAXV", "$A@TP6AV#@XZTP6AV#@XZ@", "$A@TH@", "@@Z"},
    // Pointers to functions without templates: returned, with remembered
    // and referred-to arguments, in argument lists, as data.
    {"?f@@YA", "P6A#XZ", "X", "XZ"},
    {"?f@@YA", "P6A#VB@@@Z", "VA@@", "XZ"},
    {"?f@@YA", "P6A#0@Z", "X", "VA@@@Z"},
    {"?f@@YAX", "P6AXP6A#XZ@Z", "X", "@Z"},
    {"?x@@3", "P6A#XZ", "X", "A"},
};

// Decodes 5000 names of `maker` both ways.
void ExpectTheSameResults(CNameMaker& maker) {
    int decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        const std::string name = maker.Name();
        const std::string replayed = Decode(name, true);
        ASSERT_EQ(replayed, Decode(name, false)) << name;
        decoded += replayed.empty() ? 0 : 1;
    }
    // The names are meant to decode, most of the time.
    EXPECT_GT(decoded, 1000);
}

TEST(MsReplay, ReplayedReadingsGiveTheSameResults) {
    CNameMaker maker(7);
    ExpectTheSameResults(maker);
}

TEST(MsReplay, ReplayedTemplateNamesGiveTheSameResults) {
    CNameMaker maker(11, true);
    ExpectTheSameResults(maker);
}

TEST(MsReplay, NestedShapesGiveTheSameResults) {
    for (const CNestedShape& shape : NestedShapes) {
        for (std::size_t depth = 0; depth <= 5; ++depth) {
            const std::string name = shape.Name(depth);
            EXPECT_EQ(Decode(name, true), Decode(name, false)) << name;
        }
    }
}

// Every reading is done in full at most a bounded number of times, so the
// steps of a decoding grow with the length of the name and no faster. Each
// shape grows, by half its depth at a time, until it is thousands of
// characters long or far past the nesting bound; the first depth that breaks
// the bound ends the shape.
TEST(MsReplay, StepsGrowLinearlyWithTheLength) {
    constexpr std::size_t StepsPerCharacter = 4;
    for (const CNestedShape& shape : NestedShapes) {
        for (std::size_t depth = 0;; depth += std::max<std::size_t>(1, depth / 2)) {
            const std::string name = shape.Name(depth);
            if (name.size() > 6000)
                break;
            ms::CMsDecoder decoder(name);
            (void)decoder.Decode();
            ASSERT_LE(decoder.Steps(), StepsPerCharacter * name.size()) << name.substr(0, 80);
        }
    }
}

TEST(MsReplay, ReplayedTemplateNamesKeepTheNestingBound) {
    // In the second argument list, which is read and dropped: the argument
    // reading, then three levels for each template, then the innermost
    // template and its argument. 3 * 84 + 3 = 255 levels still decode.
    const CNestedShape shape{"?f@@YAXXV", "$A@TP6AV#@XZ@", "$A@TH@", "@@"};
    EXPECT_EQ(Decode(shape.Name(84), true), "void cdecl f()");
    EXPECT_EQ(Decode(shape.Name(85), true), "");
}

TEST(MsReplay, KnownNamesWithNestedReturnTypes) {
    for (const char* name : {
             "?f@@YAP6AP6AVA@@XZV0@@ZV1@@Z",
             "?f@@YAP6AP6AX0@ZH@ZD@Z",
             "?f@$T@P6AP6AXH@ZH@Z@@YAP6AP6AX0@Z1@Z2@Z",
             "?f@@YAP6AP6AP6AXVA@@@ZVB@@@ZVC@@@Z1@Z",
         })
        EXPECT_EQ(Decode(name, true), Decode(name, false)) << name;
}

} // namespace
