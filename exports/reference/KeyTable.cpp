#include "exports/reference/KeyTable.h"

#include "platform/LargeBlocks.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>

namespace {
std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 16;
    while (size < n)
        size *= 2;
    return size;
}

// Lookups fetched ahead together: enough to keep the memory busy, few
// enough for their slots to stay in the cache between the passes.
constexpr std::size_t Batch = 64;
// Below this many keys per thread, threads cost more than they save.
constexpr std::size_t KeysPerPart = 16384;

// The 128-bit product of two words, its halves added by exclusive or: a
// difference in either word changes the result by an amount that depends on
// the other, which a seeded hash needs (a plain multiplication passes a
// difference in the top bit on unchanged).
std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh;
    const std::uint64_t carry =
        ((low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu)) >> 32;
    const std::uint64_t high = aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + carry;
    return (low + (middle1 << 32) + (middle2 << 32)) ^ high;
#endif
}

std::uint64_t Load64(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t Load32(const char* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The seed's own words, odd and far apart from each other.
constexpr std::uint64_t Secret1 = 0xa0761d6478bd642full;
constexpr std::uint64_t Secret2 = 0xe7037ed1a0b428dbull;
} // namespace

CKeyTable::CKeyTable(std::uint64_t seed) : m_slots(&CLargeBlockResource::Get()), m_nSeed(seed) {}

std::uint64_t CKeyTable::RunSeed() {
    std::uint64_t seed = 0;
    try {
        std::random_device device;
        seed = (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No random source: the clock and the address still differ per run.
    }
    const int local = 0;
    seed ^= static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    seed ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)) << 16;
    return FoldedProduct(seed ^ Secret1, Secret2);
}

std::uint64_t CKeyTable::Hash(std::string_view key, std::uint64_t seed) {
    // Sixteen bytes a step, both words folded into the state by one product
    // of the two; the last step takes the last 16 bytes (overlapping the
    // step before), a short key its bytes from both ends. The seed is in
    // both factors of every product, so that no chosen bytes make one of
    // them 0 without it, and the length is in the state, so that the
    // overlapping loads of keys of different lengths differ.
    const char* text = key.data();
    const std::size_t size = key.size();
    std::uint64_t hash = seed ^ (size * Secret1);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (size > 16) {
        std::size_t at = 0;
        for (; at + 16 < size; at += 16)
            hash = FoldedProduct(Load64(text + at) ^ seed ^ Secret2,
                                 Load64(text + at + 8) ^ hash ^ Secret1);
        first = Load64(text + size - 16);
        last = Load64(text + size - 8);
    } else if (size >= 8) {
        first = Load64(text);
        last = Load64(text + size - 8);
    } else if (size >= 4) {
        first = Load32(text);
        last = Load32(text + size - 4);
    } else if (size > 0) {
        first = std::uint64_t{static_cast<unsigned char>(text[0])} << 16 |
                std::uint64_t{static_cast<unsigned char>(text[size / 2])} << 8 |
                static_cast<unsigned char>(text[size - 1]);
    }
    hash = FoldedProduct(first ^ seed ^ Secret2, last ^ hash ^ Secret1);
    return FoldedProduct(hash ^ Secret2, seed ^ size ^ Secret1);
}

bool CKeyTable::Holds(const Slot& slot, std::uint32_t tag, std::string_view key) {
    return slot.m_nTag == tag && slot.m_nLength == key.size() &&
           std::string_view(slot.m_pText, slot.m_nLength) == key;
}

std::size_t CKeyTable::SlotOf(Slots slots, std::string_view key, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t tag = Tag(hash);
    std::size_t slot = hash & mask;
    for (std::size_t probe = 0; probe < MaxProbe; ++probe, slot = (slot + 1) & mask) {
        if (slots[slot].m_nTag == 0 || Holds(slots[slot], tag, key))
            return slot;
    }
    return NoSlot;
}

const CKeyTable::Slot* CKeyTable::CandidateOf(Slots slots, std::string_view key,
                                              std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t tag = Tag(hash);
    std::size_t slot = hash & mask;
    for (std::size_t probe = 0; probe < MaxProbe; ++probe, slot = (slot + 1) & mask) {
        const Slot& s = slots[slot];
        if (s.m_nTag == 0 || (s.m_nTag == tag && s.m_nLength == key.size()))
            return &s;
    }
    return nullptr;
}

std::optional<std::uint32_t> CKeyTable::FindOverflow(std::uint64_t hash,
                                                     std::string_view key) const {
    const Overflows& overflow = m_overflows[PartNumber(hash, m_parts.size())];
    const auto it =
        std::lower_bound(overflow.begin(), overflow.end(), key,
                         [](const Overflow& o, std::string_view k) { return o.m_strText < k; });
    if (it == overflow.end() || it->m_strText != key)
        return std::nullopt;
    return it->m_nId;
}

std::size_t CKeyTable::Overflowed() const {
    std::size_t count = 0;
    for (const Overflows& overflow : m_overflows)
        count += overflow.size();
    return count;
}

void CKeyTable::FillPart(std::span<Slot> slots, Overflows& overflow,
                         std::span<const std::uint32_t> mine,
                         std::span<const std::string_view> keys,
                         std::span<const std::uint64_t> hashes, std::span<std::uint32_t> ids) {
    const std::size_t mask = slots.size() - 1;
    constexpr std::size_t Ahead = 32;
    for (std::size_t n = 0; n < mine.size(); ++n) {
        if (n + Ahead < mine.size())
            __builtin_prefetch(&slots[hashes[mine[n + Ahead]] & mask]);
        const std::uint32_t i = mine[n];
        const std::size_t at = SlotOf(slots, keys[i], hashes[i]);
        if (at == NoSlot) {
            overflow.push_back({keys[i], i});
            continue;
        }
        Slot& slot = slots[at];
        if (slot.m_nTag == 0)
            slot = {keys[i].data(), static_cast<std::uint32_t>(keys[i].size()), Tag(hashes[i]), i};
        ids[i] = slot.m_nId;
    }
    SortOverflow(overflow, ids);
}

void CKeyTable::SortOverflow(Overflows& overflow, std::span<std::uint32_t> ids) {
    // Equal keys keep their order, so the first of each run is the first
    // occurrence.
    std::stable_sort(overflow.begin(), overflow.end(), [](const Overflow& a, const Overflow& b) {
        return a.m_strText < b.m_strText;
    });
    std::size_t kept = 0;
    for (std::size_t n = 0; n < overflow.size(); ++n) {
        if (kept == 0 || overflow[kept - 1].m_strText != overflow[n].m_strText)
            overflow[kept++] = overflow[n];
        ids[overflow[n].m_nId] = overflow[kept - 1].m_nId;
    }
    overflow.resize(kept);
}

std::vector<std::size_t> CKeyTable::SortByPart(std::span<const std::string_view> keys,
                                               std::span<std::uint64_t> hashes,
                                               std::span<std::uint32_t> order) {
    const std::size_t parts = m_parts.size();
    const std::size_t workers = PartsFor(keys.size(), KeysPerPart);
    const auto range = [&](std::size_t w) {
        return std::pair{keys.size() * w / workers, keys.size() * (w + 1) / workers};
    };
    // counts[w * parts + p]: how many of worker w's keys fall in part p.
    // Each worker counts in its own vector: neighbouring rows share cache
    // lines, and every count would move one between the cores.
    std::vector<std::size_t> counts(workers * parts, 0);
    std::vector<std::size_t> starts(parts + 1, 0);
    const auto hashRange = [&](std::size_t w) {
        std::vector<std::size_t> mine(parts, 0);
        for (auto [i, end] = range(w); i < end; ++i) {
            hashes[i] = Hash(keys[i]);
            ++mine[PartNumber(hashes[i], parts)];
        }
        std::copy(mine.begin(), mine.end(),
                  counts.begin() + static_cast<std::ptrdiff_t>(w * parts));
    };
    // Each worker's first place in each part, after the earlier workers'.
    const auto placeRanges = [&] {
        std::size_t at = 0;
        for (std::size_t p = 0; p < parts; ++p) {
            starts[p] = at;
            for (std::size_t w = 0; w < workers; ++w) {
                const std::size_t count = counts[w * parts + p];
                counts[w * parts + p] = at;
                at += count;
            }
        }
        starts[parts] = at;
    };
    const auto sortRange = [&](std::size_t w) {
        const auto row = counts.begin() + static_cast<std::ptrdiff_t>(w * parts);
        std::vector<std::size_t> next(row, row + static_cast<std::ptrdiff_t>(parts));
        for (auto [i, end] = range(w); i < end; ++i)
            order[next[PartNumber(hashes[i], parts)]++] = static_cast<std::uint32_t>(i);
    };
    RunPartsTwice(workers, hashRange, placeRanges, sortRange);
    return starts;
}

void CKeyTable::Assign(std::span<const std::string_view> keys, std::span<std::uint32_t> ids) {
    if (ids.size() < keys.size())
        throw std::invalid_argument("no room for the numbers of all keys");
    if (keys.size() >= NoKey)
        throw std::length_error("too many reference keys");
    for (const std::string_view key : keys) {
        if (key.size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("reference key too long");
    }
    std::size_t parts = 1;
    while (parts * 2 <= PartsFor(keys.size(), KeysPerPart))
        parts *= 2;
    m_parts.assign(parts, {});
    m_overflows.assign(parts, {});
    std::pmr::vector<std::uint64_t> hashes(keys.size(), &CLargeBlockResource::Get());
    std::pmr::vector<std::uint32_t> order(keys.size(), &CLargeBlockResource::Get());
    const std::vector<std::size_t> starts = SortByPart(keys, hashes, order);
    // At most three quarters of the slots used keeps the probe runs short.
    std::vector<std::size_t> sizes(parts);
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t count = starts[p + 1] - starts[p];
        sizes[p] = PowerOfTwoAtLeast(count + count / 3 + 1);
    }
    m_slots.assign(std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}), Slot{});
    for (std::size_t p = 0, first = 0; p < parts; first += sizes[p++])
        m_parts[p] = std::span<Slot>(m_slots).subspan(first, sizes[p]);
    RunParts(parts, [&](std::size_t p) {
        FillPart(
            m_parts[p], m_overflows[p],
            std::span<const std::uint32_t>(order).subspan(starts[p], starts[p + 1] - starts[p]),
            keys, hashes, ids);
    });
    // Each key's number is the index of its first occurrence: they become
    // 0, 1, 2 ... in that order. A first occurrence lies before the keys
    // that repeat it, so its final number is known when they come.
    m_nSize = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
        ids[i] = ids[i] == i ? static_cast<std::uint32_t>(m_nSize++) : ids[ids[i]];
    RunParts(parts, [&](std::size_t p) {
        for (Slot& slot : m_parts[p]) {
            if (slot.m_nTag != 0)
                slot.m_nId = ids[slot.m_nId];
        }
        for (Overflow& overflow : m_overflows[p])
            overflow.m_nId = ids[overflow.m_nId];
    });
}

std::optional<std::uint32_t> CKeyTable::Find(std::string_view key) const {
    if (m_parts.empty())
        return std::nullopt;
    return FindHashed(key, Hash(key));
}

std::optional<std::uint32_t> CKeyTable::FindHashed(std::string_view key, std::uint64_t hash) const {
    const Slots slots = PartOf(hash);
    const std::size_t at = SlotOf(slots, key, hash);
    if (at == NoSlot)
        return FindOverflow(hash, key);
    if (slots[at].m_nTag == 0)
        return std::nullopt;
    return slots[at].m_nId;
}

void CKeyTable::FindAll(std::span<const std::string_view> words,
                        std::span<std::uint32_t> found) const {
    if (found.size() < words.size())
        throw std::invalid_argument("no room for the numbers of all words");
    if (m_parts.empty()) {
        std::fill_n(found.begin(), words.size(), NoKey);
        return;
    }
    std::array<std::uint64_t, Batch> hashes{};
    std::array<const Slot*, Batch> candidates{};
    for (std::size_t first = 0; first < words.size(); first += Batch) {
        const std::size_t count = std::min(Batch, words.size() - first);
        // Three passes, so that the fetches of one pass overlap: the hashes
        // with their slots fetched, the slots with the texts of the likely
        // keys fetched, then the comparisons.
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = Hash(words[first + i]);
            const Slots slots = PartOf(hashes[i]);
            __builtin_prefetch(&slots[hashes[i] & (slots.size() - 1)]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            candidates[i] = CandidateOf(PartOf(hashes[i]), words[first + i], hashes[i]);
            const Slot* slot = candidates[i];
            if (slot != nullptr && slot->m_nTag != 0 && slot->m_nLength != 0) {
                __builtin_prefetch(slot->m_pText);
                __builtin_prefetch(slot->m_pText + slot->m_nLength - 1);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view word = words[first + i];
            const Slot* slot = candidates[i];
            if (slot == nullptr ||
                (slot->m_nTag != 0 && std::string_view(slot->m_pText, slot->m_nLength) != word)) {
                found[first + i] = FindHashed(word, hashes[i]).value_or(NoKey);
                continue;
            }
            found[first + i] = slot->m_nTag == 0 ? NoKey : slot->m_nId;
        }
    }
}
