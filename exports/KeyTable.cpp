#include "exports/KeyTable.h"

namespace {
std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 16;
    while (size < n)
        size *= 2;
    return size;
}
} // namespace

std::uint32_t CKeyTable::Hash(std::string_view key) {
    // FNV-1a over the bytes, then a final mix so that the low bits, which
    // pick the slot, depend on every byte.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

void CKeyTable::Reserve(std::size_t count) {
    if (m_slots.size() < 2 * count) {
        m_slots.assign(PowerOfTwoAtLeast(2 * count), 0);
        for (std::uint32_t id = 0; id < m_keys.size(); ++id) {
            const std::uint32_t hash = Hash(m_keys[id]);
            m_slots[SlotOf(m_keys[id], hash)] = (std::uint64_t{hash} << 32) | (id + 1u);
        }
    }
    m_keys.reserve(count);
}

void CKeyTable::Grow() {
    Reserve(m_keys.size() * 2 + 8);
}

std::size_t CKeyTable::SlotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = m_slots[slot];
        if (entry == 0)
            return slot;
        if (static_cast<std::uint32_t>(entry >> 32) == hash &&
            m_keys[static_cast<std::uint32_t>(entry) - 1] == key)
            return slot;
    }
}

std::uint32_t CKeyTable::Add(std::string_view key) {
    if (2 * (m_keys.size() + 1) > m_slots.size())
        Grow();
    return Insert(key, Hash(key));
}

std::uint32_t CKeyTable::Insert(std::string_view key, std::uint32_t hash) {
    const std::size_t slot = SlotOf(key, hash);
    if (m_slots[slot] != 0)
        return static_cast<std::uint32_t>(m_slots[slot]) - 1;
    const auto id = static_cast<std::uint32_t>(m_keys.size());
    m_keys.push_back(key);
    m_slots[slot] = (std::uint64_t{hash} << 32) | (id + 1u);
    return id;
}

void CKeyTable::AddAll(const std::vector<std::string_view>& keys, std::vector<std::uint32_t>& ids) {
    Reserve(m_keys.size() + keys.size());
    constexpr std::size_t Ahead = 16;
    std::vector<std::uint32_t> hashes(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        hashes[i] = Hash(keys[i]);
    const std::size_t mask = m_slots.size() - 1;
    ids.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + Ahead < keys.size())
            __builtin_prefetch(&m_slots[hashes[i + Ahead] & mask]);
        ids[i] = Insert(keys[i], hashes[i]);
    }
}

std::optional<std::uint32_t> CKeyTable::Find(std::string_view key) const {
    if (m_slots.empty())
        return std::nullopt;
    const std::uint64_t entry = m_slots[SlotOf(key, Hash(key))];
    if (entry == 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(entry) - 1;
}
