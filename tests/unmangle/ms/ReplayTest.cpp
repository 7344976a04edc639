// Pointer-to-function readings inside return types are replayed instead of
// being read again; the results must be exactly those of reading every time.
#include "unmangle/ms/MsDecoder.h"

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
class CNameMaker {
public:
    explicit CNameMaker(unsigned seed) : m_random(seed) {}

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

    std::string Type(int depth) {
        if (depth < 6 && Chance(45))
            return Pick({"P6A", "P7A", "P8A@@E", "Q6A", "P9", "P6M"}) + Type(depth + 1) +
                   Arguments(depth + 1) + Pick({"Z", "XZ", "H@Z"});
        if (depth < 6 && Chance(25))
            return Pick({"PA", "PB", "AB", "?B", "PQ", "Y01"}) + Type(depth + 1);
        return Pick({"H", "D", "X", "VA@@", "VB@@", "V0@", "V1@", "V2@", "V3@", "W4E@@", "V$T@TH@@",
                     "V$T@T0@@", "U1@"});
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
};

TEST(MsReplay, ReplayedReadingsGiveTheSameResults) {
    CNameMaker maker(7);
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
