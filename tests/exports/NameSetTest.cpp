// The set of written names: the first of each text is kept, names left out
// take no part, and the answers agree with a plain set whatever the seed
// and however many parts the table is split into.
#include "exports/NameSet.h"
#include "exports/reference/KeyTable.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A set over `names`, where a name beginning with '-' is left out.
CNameSet SetOf(const std::vector<std::string>& names, std::uint64_t seed) {
    return CNameSet(
        names.size(),
        [&names](std::size_t i) -> std::optional<std::string_view> {
            if (names[i].starts_with('-'))
                return std::nullopt;
            return names[i];
        },
        seed);
}

std::string NameOf(std::size_t pick) {
    std::string name = "?name";
    name.append(std::to_string(pick)).append("@@YAXXZ");
    return name;
}

std::vector<bool> Firsts(const CNameSet& set, std::size_t count) {
    std::vector<bool> firsts;
    for (std::size_t i = 0; i < count; ++i)
        firsts.push_back(set.IsFirst(i));
    return firsts;
}

TEST(NameSet, KeepsTheFirstOfEachText) {
    struct Case {
        std::vector<std::string> names;
        std::vector<bool> firsts;
    } cases[] = {
        {{}, {}},
        {{"a", "b", "c"}, {true, true, true}},
        {{"a", "b", "a", "b", "a"}, {true, true, false, false, false}},
        {{"", "x", ""}, {true, true, false}},
        // One byte apart, a prefix, and lengths around the hash's steps.
        {{"abcdefgh", "abcdefgi", "abcdefg", "abcdefghi", std::string(16, 'q'),
          std::string(17, 'q'), std::string(16, 'q')},
         {true, true, true, true, true, true, false}},
        // A name left out is no first and makes no later one a repeat.
        {{"-a", "a", "-a", "a"}, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        for (const std::uint64_t seed : {std::uint64_t{2}, CKeyTable::RunSeed()}) {
            const CNameSet set = SetOf(c.names, seed);
            EXPECT_EQ(Firsts(set, c.names.size()), c.firsts);
            for (const std::string& name : c.names)
                EXPECT_EQ(set.Contains(name), !name.starts_with('-')) << name;
            EXPECT_FALSE(set.Contains("never"));
        }
    }
}

// Enough names for several parts, with many repeats and names left out.
TEST(NameSet, AgreesWithAPlainSet) {
    std::mt19937 random(20261226);
    for (const std::size_t count : {std::size_t{40}, std::size_t{1000}, std::size_t{150000}}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t pick = random() % (count / 2 + 1);
            std::string name = random() % 10 == 0 ? "-" : "";
            name.append(NameOf(pick));
            names.push_back(name);
        }
        const CNameSet set = SetOf(names, CKeyTable::RunSeed());
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < count; ++i) {
            const bool first = !names[i].starts_with('-') && seen.insert(names[i]).second;
            ASSERT_EQ(set.IsFirst(i), first) << i << " " << names[i];
        }
        for (std::size_t pick = 0; pick <= count / 2; ++pick) {
            const std::string name = NameOf(pick);
            ASSERT_EQ(set.Contains(name), seen.contains(name)) << name;
        }
    }
}

} // namespace
