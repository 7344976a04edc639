/*
 * Gives distinct keys consecutive numbers and looks words up among them, in an open-addressing
 * table with linear probing. Assign builds the whole table at once; Find and FindAll then read it,
 * and report nothing found while it has no slots. A probe starts at the slot picked by the low
 * bits of Hash and walks on, wrapping round, until it meets the key or an empty slot, which proves
 * the key absent. The slots point at the caller's key texts without copying them, so those texts
 * must outlive the table's use.
 */
#include "exports/KeyTable.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {
// A power of two lets `hash & (size - 1)` pick a slot without a division.
std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 16;
    while (size < n)
        size *= 2;
    return size;
}

// Lookups fetched ahead together: enough to keep the memory busy, few
// enough for their slots to stay in the cache between the passes.
constexpr std::size_t Batch = 64;
} // namespace

CKeyTable::CKeyTable() : m_slots(&CLargeBlockResource::Get()) {}

std::uint64_t CKeyTable::Hash(std::string_view key) {
    // Eight bytes a step, then a final mix so that the low bits, which pick
    // the slot, depend on every byte.
    constexpr std::uint64_t Multiplier = 0xff51afd7ed558ccdull;
    // The length goes in because the tail below is padded with zeros: without it, "a" and "a"
    // followed by a NUL would hash alike.
    std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ key.size();
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, key.data() + at, 8);
        hash = (hash ^ chunk) * Multiplier;
        // A multiplication carries only upwards, so the high bits are folded down before the next
        // step.
        hash ^= hash >> 29;
    }
    if (at < key.size()) {
        std::uint64_t tail = 0;
        std::memcpy(&tail, key.data() + at, key.size() - at);
        hash = (hash ^ tail) * Multiplier;
    }
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return hash;
}

// The text is read only when tag and length agree, which spares most mismatches a cache miss.
bool CKeyTable::Holds(const Slot& slot, std::uint32_t tag, std::string_view key) {
    return slot.m_nTag == tag && slot.m_nLength == key.size() &&
           std::string_view(slot.m_pText, slot.m_nLength) == key;
}

// Needs a table with slots, and ends because Assign leaves at least one slot empty.
std::size_t CKeyTable::SlotOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = Tag(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot].m_nTag == 0 || Holds(m_slots[slot], tag, key))
            return slot;
    }
}

// Probes like SlotOf but reads no key text, so it may stop at another key with the same tag and
// length. An empty slot is a final answer: the key's own slot would have stopped the walk earlier.
std::size_t CKeyTable::CandidateOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = Tag(hash);
    std::size_t slot = hash & mask;
    while (m_slots[slot].m_nTag != 0 &&
           (m_slots[slot].m_nTag != tag || m_slots[slot].m_nLength != key.size()))
        slot = (slot + 1) & mask;
    return slot;
}

// Replaces the former contents. Numbers follow first appearance and a repeated key gets its first
// number: a, b, a gives 0, 1, 0. Eleven keys ask for 11 + 3 + 1 = 15 slots and get 16; twelve ask
// for 17 and get 32.
void CKeyTable::Assign(std::span<const std::string_view> keys, std::span<std::uint32_t> ids) {
    if (ids.size() < keys.size())
        throw std::invalid_argument("no room for the numbers of all keys");
    // At most three quarters of the slots used keeps the probe runs short.
    m_slots.assign(PowerOfTwoAtLeast(keys.size() + keys.size() / 3 + 1), Slot{});
    m_nSize = 0;
    // Keeps every number below NoKey, which FindAll returns for a word not found.
    if (keys.size() >= NoKey)
        throw std::length_error("too many reference keys");
    std::pmr::vector<std::uint64_t> hashes(keys.size(), &CLargeBlockResource::Get());
    for (std::size_t i = 0; i < keys.size(); ++i)
        hashes[i] = Hash(keys[i]);
    const std::size_t mask = m_slots.size() - 1;
    constexpr std::size_t Ahead = 32;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + Ahead < keys.size())
            __builtin_prefetch(&m_slots[hashes[i + Ahead] & mask]);
        if (keys[i].size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("reference key too long");
        Slot& slot = m_slots[SlotOf(keys[i], hashes[i])];
        if (slot.m_nTag == 0)
            slot = {keys[i].data(), static_cast<std::uint32_t>(keys[i].size()), Tag(hashes[i]),
                    static_cast<std::uint32_t>(m_nSize++)};
        ids[i] = slot.m_nId;
    }
}

std::optional<std::uint32_t> CKeyTable::Find(std::string_view key) const {
    if (m_slots.empty())
        return std::nullopt;
    const Slot& slot = m_slots[SlotOf(key, Hash(key))];
    if (slot.m_nTag == 0)
        return std::nullopt;
    return slot.m_nId;
}

void CKeyTable::FindAll(std::span<const std::string_view> words,
                        std::span<std::uint32_t> found) const {
    if (found.size() < words.size())
        throw std::invalid_argument("no room for the numbers of all words");
    if (m_slots.empty()) {
        std::fill_n(found.begin(), words.size(), NoKey);
        return;
    }
    const std::size_t mask = m_slots.size() - 1;
    std::array<std::uint64_t, Batch> hashes{};
    std::array<std::size_t, Batch> candidates{};
    for (std::size_t first = 0; first < words.size(); first += Batch) {
        const std::size_t count = std::min(Batch, words.size() - first);
        // Three passes, so that the fetches of one pass overlap: the hashes
        // with their slots fetched, the slots with the texts of the likely
        // keys fetched, then the comparisons.
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = Hash(words[first + i]);
            __builtin_prefetch(&m_slots[hashes[i] & mask]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            candidates[i] = CandidateOf(words[first + i], hashes[i]);
            const Slot& slot = m_slots[candidates[i]];
            // An empty key has no last byte to fetch.
            if (slot.m_nTag != 0 && slot.m_nLength != 0) {
                __builtin_prefetch(slot.m_pText);
                __builtin_prefetch(slot.m_pText + slot.m_nLength - 1);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view word = words[first + i];
            const Slot* slot = &m_slots[candidates[i]];
            // The candidate was another key with equal tag and length, so the probe starts again,
            // now comparing texts.
            if (slot->m_nTag != 0 && std::string_view(slot->m_pText, slot->m_nLength) != word)
                slot = &m_slots[SlotOf(word, hashes[i])];
            found[first + i] = slot->m_nTag == 0 ? NoKey : slot->m_nId;
        }
    }
}
