#include "exports/NameSet.h"

#include "exports/reference/KeyTable.h"
#include "platform/LargeBlocks.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {
constexpr std::uint64_t IndexMask = 0xFFFFFFFFu;
// Below this many names per thread, threads cost more than they save.
constexpr std::size_t NamesPerPart = 16384;
// A part's names whose slots are fetched ahead together.
constexpr std::size_t Batch = 32;

std::uint64_t Tag(std::uint64_t hash) {
    return (hash | 0x8000000000000000u) & ~IndexMask;
}

// Names that are views of the same bytes (symbols that name one string of a
// string table) are equal without reading them.
bool SameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && a.data() == b.data();
}

bool SameText(std::string_view a, std::string_view b) {
    return SameBytes(a, b) || a == b;
}

// At most two slots in three taken.
std::size_t SlotsFor(std::size_t names) {
    std::size_t size = 16;
    while (size < names + names / 2)
        size *= 2;
    return size;
}
} // namespace

CNameSet::CWords::CWords(std::size_t count)
    : m_nCount(count), m_pWords(static_cast<std::uint64_t*>(CLargeBlockResource::Get().allocate(
                           count * sizeof(std::uint64_t), alignof(std::uint64_t)))) {}

CNameSet::CWords::~CWords() {
    CLargeBlockResource::Get().deallocate(m_pWords, m_nCount * sizeof(std::uint64_t),
                                          alignof(std::uint64_t));
}

CNameSet::CWords& CNameSet::CWords::operator=(CWords&& other) noexcept {
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pWords, other.m_pWords);
    return *this;
}

std::uint64_t CNameSet::MakeSeed() {
    return CKeyTable::RunSeed();
}

std::uint64_t CNameSet::Hash(std::string_view name) const {
    return CKeyTable::Hash(name, m_nSeed);
}

// From the tag's bits, which the slot does not depend on.
std::size_t CNameSet::PartOf(std::uint64_t hash) const {
    return static_cast<std::size_t>(((hash >> 32) * m_parts.size()) >> 32);
}

CNameSet::CNameSet(std::size_t count, NameOf nameOf, std::uint64_t seed)
    : m_nameOf(std::move(nameOf)), m_parts(PartsFor(count, NamesPerPart)), m_states(count, First),
      m_nSeed(seed) {
    if (count > IndexMask)
        throw std::length_error("too many names");
    const CWords hashes(count);
    const std::size_t parts = m_parts.size();
    std::vector<std::size_t> counts(parts * parts, 0);
    RunPartsTwice(
        parts, [&](std::size_t w) { HashRange(w, parts, hashes.Span(), counts); },
        [&] { SizeParts(counts); }, [&](std::size_t part) { FillPart(part, hashes.Span()); });
}

// Each range counts in its own vector: neighbouring rows of `counts` share
// cache lines, and every count would move one between the cores.
void CNameSet::HashRange(std::size_t w, std::size_t ranges, std::span<std::uint64_t> hashes,
                         std::vector<std::size_t>& counts) {
    const std::size_t parts = m_parts.size();
    const std::size_t count = hashes.size();
    std::vector<std::size_t> mine(parts, 0);
    // The name before, when it was hashed: a run of names of the same bytes
    // is hashed once, however long the name.
    std::optional<std::string_view> last;
    std::uint64_t lastHash = 0;
    for (std::size_t i = count * w / ranges; i < count * (w + 1) / ranges; ++i) {
        const std::optional<std::string_view> name = m_nameOf(i);
        if (!name) {
            // The first part, where a hash of 0 falls, passes it over.
            hashes[i] = 0;
            m_states[i] = LeftOut;
            continue;
        }
        if (!last || !SameBytes(*last, *name)) {
            last = name;
            lastHash = Hash(*name);
        }
        hashes[i] = lastHash;
        ++mine[PartOf(hashes[i])];
    }
    std::copy(mine.begin(), mine.end(), counts.begin() + static_cast<std::ptrdiff_t>(w * parts));
}

void CNameSet::SizeParts(const std::vector<std::size_t>& counts) {
    const std::size_t parts = m_parts.size();
    std::vector<std::size_t> sizes(parts);
    std::size_t total = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        std::size_t names = 0;
        for (std::size_t w = 0; w < parts; ++w)
            names += counts[w * parts + p];
        sizes[p] = SlotsFor(names);
        total += sizes[p];
    }
    m_slots = CWords(total);
    for (std::size_t p = 0, at = 0; p < parts; at += sizes[p++])
        m_parts[p] = m_slots.Span().subspan(at, sizes[p]);
}

template <class Equal> std::size_t CNameSet::SlotOf(Slots slots, std::uint64_t hash, Equal equal) {
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t tag = Tag(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t held = slots[slot];
        if (held == 0 || ((held & ~IndexMask) == tag && equal(held & IndexMask)))
            return slot;
    }
}

void CNameSet::FillPart(std::size_t part, std::span<const std::uint64_t> hashes) {
    const Slots slots = m_parts[part];
    std::fill(slots.begin(), slots.end(), 0);
    const std::size_t mask = slots.size() - 1;
    std::array<std::uint32_t, Batch> mine{};
    for (std::size_t i = 0; i < hashes.size();) {
        // The part's next names, their slots fetched ahead; then put in.
        std::size_t count = 0;
        for (; i < hashes.size() && count < Batch; ++i) {
            // Only the part's own states are read: the other parts write
            // theirs meanwhile.
            if (PartOf(hashes[i]) != part || m_states[i] == LeftOut)
                continue;
            __builtin_prefetch(&slots[hashes[i] & mask]);
            mine[count++] = static_cast<std::uint32_t>(i);
        }
        for (std::size_t n = 0; n < count; ++n) {
            const std::uint32_t k = mine[n];
            // A name is asked for again only when another has its tag.
            std::uint64_t& slot = slots[SlotOf(slots, hashes[k], [&](std::size_t held) {
                return SameText(*m_nameOf(held), *m_nameOf(k));
            })];
            if (slot != 0)
                m_states[k] = Repeat;
            else
                slot = Tag(hashes[k]) | k;
        }
    }
}

bool CNameSet::Contains(std::string_view name) const {
    const std::uint64_t hash = Hash(name);
    const Slots slots = m_parts[PartOf(hash)];
    return slots[SlotOf(slots, hash,
                        [&](std::size_t held) { return SameText(*m_nameOf(held), name); })] != 0;
}
