// The written names of a run, for the one-line-per-name rule and the
// removed-export warnings: which name is the first of its text, and whether
// a name is there at all. Most runs have no repeat, so each name costs its
// hash and one probe of an open-addressing table of 8-byte slots (32 hash
// bits and the name's index). The table is split by hash bits into parts
// that threads fill side by side, each part small enough for a core's
// cache, and its arrays lie in huge pages where the system has them, since
// fresh small pages cost more than the probes. The hash is the key table's,
// seeded per set, so that names cannot be chosen to collide.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CNameSet {
public:
    // The i-th name, or none when it is left out of the set. It is called
    // from several threads at once and gives the same answer every time;
    // the texts must outlive the set.
    using NameOf = std::function<std::optional<std::string_view>(std::size_t)>;

    // Puts names 0 ... count - 1 in the set, in order.
    CNameSet(std::size_t count, NameOf nameOf, std::uint64_t seed = MakeSeed());

    // Whether the i-th name was put in the set and no name before it has its
    // text.
    bool IsFirst(std::size_t i) const { return m_states[i] == First; }
    bool Contains(std::string_view name) const;

private:
    enum State : std::uint8_t { First, Repeat, LeftOut };
    using Slots = std::span<std::uint64_t>;
    static std::uint64_t MakeSeed();
    std::uint64_t Hash(std::string_view name) const;
    std::size_t PartOf(std::uint64_t hash) const;
    // Hashes the names of range `w` of `ranges`, counting in `counts`
    // (counts[w * parts + p]) how many fall in each part.
    void HashRange(std::size_t w, std::size_t ranges, std::span<std::uint64_t> hashes,
                   std::vector<std::size_t>& counts);
    // Sizes the parts by how many names fall in each.
    void SizeParts(const std::vector<std::size_t>& counts);
    // Empties the slots of `part` and puts its names in them, in order.
    void FillPart(std::size_t part, std::span<const std::uint64_t> hashes);
    // The slot of `slots` that holds a name of the hash for which
    // `equal(index of the slot's name)` holds, or the empty one where it
    // would go (a part always has empty slots).
    template <class Equal> static std::size_t SlotOf(Slots slots, std::uint64_t hash, Equal equal);

    // Words of the large-block resource that are not set when they come:
    // the threads that use them write them first, so that their pages are
    // faulted in side by side.
    class CWords {
    public:
        explicit CWords(std::size_t count = 0);
        ~CWords();
        CWords(const CWords&) = delete;
        CWords& operator=(const CWords&) = delete;
        CWords& operator=(CWords&& other) noexcept;
        Slots Span() const { return {m_pWords, m_nCount}; }

    private:
        std::size_t m_nCount = 0;
        std::uint64_t* m_pWords = nullptr;
    };

    NameOf m_nameOf;
    // Empty, or the hash's high half with the top bit set and the index of
    // the name.
    CWords m_slots;
    std::vector<Slots> m_parts;
    std::vector<State> m_states;
    std::uint64_t m_nSeed;
};
