// A set of search keys with a number for each, for the reference index: an
// open-addressing table of hash and number, so that the words of a reference
// file that are no key are turned away without touching any key's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CKeyTable {
public:
    // Makes room for `count` keys without growing.
    void Reserve(std::size_t count);
    // The key's number: a new one, or the one it already has.
    std::uint32_t Add(std::string_view key);
    // Adds many keys, giving their numbers in `ids`; faster than one by one,
    // since the table's memory is fetched ahead of each insertion.
    void AddAll(const std::vector<std::string_view>& keys, std::vector<std::uint32_t>& ids);
    std::optional<std::uint32_t> Find(std::string_view key) const;
    std::size_t Size() const { return m_keys.size(); }

private:
    static std::uint32_t Hash(std::string_view key);
    // The slot that holds the key, or the empty slot where it would go.
    std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
    void Grow();
    std::uint32_t Insert(std::string_view key, std::uint32_t hash);

    // Each slot: the key's hash in the high half, its number + 1 in the low
    // half; 0 when empty.
    std::vector<std::uint64_t> m_slots;
    std::vector<std::string_view> m_keys;
};
