// The key table: numbers in the order keys first come, equal keys sharing
// one, and batch lookups that agree with single ones on every word.
#include "exports/reference/KeyTable.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::vector<std::uint32_t> Assign(CKeyTable& table, const std::vector<std::string_view>& keys) {
    std::vector<std::uint32_t> ids(keys.size());
    table.Assign(keys, ids);
    return ids;
}

TEST(KeyTable, NumbersKeysInTheOrderTheyFirstCome) {
    struct Case {
        std::vector<std::string_view> keys;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {{}, {}},
        {{"a", "b", "c"}, {0, 1, 2}},
        {{"a", "b", "a", "b", "c"}, {0, 1, 0, 1, 2}},
        {{"", "x", ""}, {0, 1, 0}},
        // Same length, one byte apart, and a prefix of a longer key.
        {{"abcdefgh", "abcdefgi", "abcdefg", "abcdefghi"}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        CKeyTable table;
        EXPECT_EQ(Assign(table, c.keys), c.ids);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(table.Find(c.keys[i]), c.ids[i]) << c.keys[i];
    }
}

TEST(KeyTable, TurnsAwayWordsThatAreNoKeys) {
    CKeyTable table;
    EXPECT_EQ(table.Find("a"), std::nullopt); // before any keys
    Assign(table, {"name", "_name", "@12"});
    for (const std::string_view word : {"nam", "names", "Name", "", "@1", "_name "})
        EXPECT_EQ(table.Find(word), std::nullopt) << word;
}

TEST(KeyTable, BatchLookupsAgreeWithSingleOnes) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(0, 20), letter('a', 'c');
    // Short words over three letters: many keys collide in their slots.
    std::vector<std::string> texts(3000);
    for (std::string& t : texts) {
        for (int n = length(rng) / 4; n > 0; --n)
            t += static_cast<char>(letter(rng));
    }
    const std::vector<std::string_view> all(texts.begin(), texts.end());
    CKeyTable table;
    Assign(table, std::vector<std::string_view>(all.begin(), all.begin() + 1000));
    // More words than one batch holds, keys and others mixed.
    std::vector<std::uint32_t> found(all.size() + 1, 0);
    table.FindAll(all, found);
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(table.Find(all[i]).value_or(CKeyTable::NoKey), found[i]) << i;
    EXPECT_EQ(found.back(), 0u); // nothing written past the words
}

TEST(KeyTable, NumbersManyKeysAsFewWhenThreadsFillTheParts) {
    // Enough keys for the table to be filled in several parts at once, with
    // every key repeated later; the numbers must still follow first
    // occurrence.
    std::vector<std::string> texts;
    for (int i = 0; i < 150000; ++i)
        texts.push_back(std::to_string(i * 7919 % 100000).insert(0, 1, 'k'));
    const std::vector<std::string_view> keys(texts.begin(), texts.end());
    std::vector<std::uint32_t> expected;
    std::unordered_map<std::string_view, std::uint32_t> first;
    for (const std::string_view key : keys)
        expected.push_back(
            first.emplace(key, static_cast<std::uint32_t>(first.size())).first->second);
    CKeyTable table;
    ASSERT_EQ(Assign(table, keys), expected);
    EXPECT_EQ(table.Size(), first.size());
    std::vector<std::uint32_t> found(keys.size());
    table.FindAll(keys, found);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(table.Find("k100000"), std::nullopt);
}

// Keys whose hashes under one seed all fall in one slot of a table of up to
// 4096 slots (found by trying names): the first MaxProbe of them take the
// slots behind it, the others go to the overflow; every key keeps its number
// and is found, and the words beside them too.
TEST(KeyTable, KeysChosenToCollideKeepTheirNumbers) {
    constexpr std::uint64_t Seed = 20261226;
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; texts.size() < 3 * CKeyTable::MaxProbe; ++i) {
        std::string text = std::to_string(i).insert(0, 1, 'c');
        if ((CKeyTable::Hash(text, Seed) & 4095) == 0)
            texts.push_back(std::move(text));
    }
    for (int i = 0; i < 1000; ++i)
        texts.push_back(std::to_string(i).insert(0, 1, 'w'));
    std::vector<std::string_view> keys(texts.begin(), texts.end());
    keys.insert(keys.end(), keys.begin(), keys.begin() + 2 * CKeyTable::MaxProbe); // repeated
    CKeyTable table(Seed);
    const std::vector<std::uint32_t> ids = Assign(table, keys);
    EXPECT_GE(table.Overflowed(), 2 * CKeyTable::MaxProbe);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(ids[i], i < texts.size() ? i : i - texts.size()) << keys[i];
        ASSERT_EQ(table.Find(keys[i]), ids[i]) << keys[i];
    }
    std::vector<std::uint32_t> found(keys.size());
    table.FindAll(keys, found);
    EXPECT_EQ(found, ids);
    EXPECT_EQ(table.Find("c"), std::nullopt);
}

// The seed changes where keys lie, never their numbers.
TEST(KeyTable, NumbersDoNotDependOnTheSeed) {
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(std::to_string(i % 2000 * 7));
    const std::vector<std::string_view> keys(texts.begin(), texts.end());
    CKeyTable first(1);
    const std::vector<std::uint32_t> ids = Assign(first, keys);
    for (const std::uint64_t seed : {std::uint64_t{2}, CKeyTable::RunSeed()}) {
        CKeyTable other(seed);
        EXPECT_EQ(Assign(other, keys), ids) << seed;
    }
}

TEST(KeyTable, RefusesTooSmallNumberLists) {
    CKeyTable table;
    const std::vector<std::string_view> keys = {"a", "b"};
    std::vector<std::uint32_t> ids(1);
    EXPECT_THROW(table.Assign(keys, ids), std::invalid_argument);
    EXPECT_THROW(table.FindAll(keys, ids), std::invalid_argument);
}

} // namespace
