// A set of search keys with a number for each, for the reference index: an
// open-addressing table whose slots hold the key's hash bits, length, text
// pointer and number, so that a word that is no key is turned away by its slot
// alone and a word that is one costs the slot and the key's text. Words are
// looked up in batches whose memory is fetched ahead, since a table of a
// few hundred thousand keys does not fit the caches. The table is split by
// the hashes' bits into parts that threads fill side by side.
//
// Names can be chosen to collide under any fixed hash, so the hash takes a
// seed, made afresh for each table (see RunSeed), and no key is looked for
// more than MaxProbe slots from its own: a key that finds no room there goes
// to its part's overflow list, which is sorted and searched by halves. The
// numbers do not depend on the seed; only the speed does.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CKeyTable {
public:
    explicit CKeyTable(std::uint64_t seed = RunSeed());

    // The number FindAll gives a word that is no key.
    static constexpr std::uint32_t NoKey = 0xFFFFFFFFu;

    // Replaces the table's keys by `keys` and gives their numbers in `ids`:
    // 0, 1, 2 ... in the order the keys first occur, so that keys asked in
    // that order have neighbouring numbers (equal keys share one). The texts
    // must outlive the table's use.
    // `ids` has at least as many elements as `keys`.
    void Assign(std::span<const std::string_view> keys, std::span<std::uint32_t> ids);
    std::optional<std::uint32_t> Find(std::string_view key) const;
    // found[i] becomes the number of words[i], or NoKey; `found` has at
    // least as many elements as `words`.
    void FindAll(std::span<const std::string_view> words, std::span<std::uint32_t> found) const;
    std::size_t Size() const { return m_nSize; }
    // How many keys found no room near their slots.
    std::size_t Overflowed() const;

    // A seed for one table, from the system's random source, the clock and
    // a stack address (any one of them may be weak on some host).
    static std::uint64_t RunSeed();
    static std::uint64_t Hash(std::string_view key, std::uint64_t seed);
    // How many slots from its own a key may lie.
    static constexpr std::size_t MaxProbe = 32;

private:
    // The tag is the hash's high half with the top bit set; 0 marks an
    // empty slot.
    struct Slot {
        const char* m_pText = nullptr;
        std::uint32_t m_nLength = 0;
        std::uint32_t m_nTag = 0;
        std::uint32_t m_nId = 0;
    };
    std::uint64_t Hash(std::string_view key) const { return Hash(key, m_nSeed); }
    static std::uint32_t Tag(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32) | 0x80000000u;
    }
    using Slots = std::span<const Slot>;
    // A key that found no room near its slot, with its number.
    struct Overflow {
        std::string_view m_strText;
        std::uint32_t m_nId;
    };
    using Overflows = std::vector<Overflow>;
    static constexpr std::size_t NoSlot = ~std::size_t{0};
    static bool Holds(const Slot& slot, std::uint32_t tag, std::string_view key);
    static std::size_t PartNumber(std::uint64_t hash, std::size_t parts) {
        return (hash >> PartShift) & (parts - 1);
    }
    // The part of the table a hash belongs to.
    Slots PartOf(std::uint64_t hash) const { return m_parts[PartNumber(hash, m_parts.size())]; }
    // The first slot from the key's own that is empty or has the key's tag
    // and length: where the key most likely is; nullptr when there is none
    // within MaxProbe slots.
    static const Slot* CandidateOf(Slots slots, std::string_view key, std::uint64_t hash);
    // The slot that holds the key, or the empty slot where it would go;
    // NoSlot when neither lies within MaxProbe slots.
    static std::size_t SlotOf(Slots slots, std::string_view key, std::uint64_t hash);
    std::optional<std::uint32_t> FindHashed(std::string_view key, std::uint64_t hash) const;
    // The number of a key whose slot search ended with NoSlot.
    std::optional<std::uint32_t> FindOverflow(std::uint64_t hash, std::string_view key) const;
    // Fills one part with its keys (`mine`: their indexes in `keys`, in
    // order); each new key's number is, for now, the index of its first
    // occurrence in `keys`.
    static void FillPart(std::span<Slot> slots, Overflows& overflow,
                         std::span<const std::uint32_t> mine,
                         std::span<const std::string_view> keys,
                         std::span<const std::uint64_t> hashes, std::span<std::uint32_t> ids);
    // Sorts a part's overflow by text, one element per key, each numbered
    // by its first occurrence, as FillPart numbers.
    static void SortOverflow(Overflows& overflow, std::span<std::uint32_t> ids);
    // Hashes the keys and sorts their indexes by part, keeping their order
    // within a part; gives where each part's indexes begin in `order`.
    std::vector<std::size_t> SortByPart(std::span<const std::string_view> keys,
                                        std::span<std::uint64_t> hashes,
                                        std::span<std::uint32_t> order);

    // The part is picked by hash bits that neither the slot nor, mostly, the
    // tag depends on.
    static constexpr unsigned PartShift = 56;
    // The slots of all parts, one after the other, in huge pages where the
    // system has them: probes go anywhere in the table, and with small pages
    // nearly each one would miss the TLB. The parts are a power of two.
    std::pmr::vector<Slot> m_slots;
    std::vector<std::span<Slot>> m_parts;
    std::vector<Overflows> m_overflows; // one per part
    std::uint64_t m_nSeed;
    std::size_t m_nSize = 0;
};
