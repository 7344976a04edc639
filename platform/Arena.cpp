#include "platform/Arena.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace {
constexpr std::size_t FirstBlock = 4096;
// Past a huge page, blocks stay whole huge pages and stop doubling at this
// size, so that the last block's unused part stays small.
constexpr std::size_t LargestBlock = 8 * CLargeBlockResource::HugePage;

// The small blocks of every arena (a loose object's names fill a few of
// them) are cut from shared pieces of a huge page each. Taken from the heap
// one by one, each grew the heap of its thread, and the kernel's work on
// that (one mprotect a block, and a 4 KiB page fault per page, holding the
// address space's lock against the other threads' faults) cost more than
// reading the names.
//
// Each thread cuts from a lane of its own, and a block that is the last one
// cut from its lane grows in place by steps of ExtendStep: the arenas that
// one thread fills one after the other (its loose objects) then lie packed
// side by side, without the unused tail of each one's last block.
constexpr std::size_t LargestSmallBlock = 64 * 1024;
constexpr std::size_t ExtendStep = 4096;
constexpr std::size_t PieceSize = CLargeBlockResource::HugePage;
// Blocks start at this alignment and grow by multiples of it.
constexpr std::size_t SmallBlockAlignment = 64;

// The start of a piece: how many of its blocks are in use, and one more
// while its lane still cuts blocks from it. The last user frees it.
struct PieceHeader {
    std::atomic<std::size_t> m_nUsers{1};
};
constexpr std::size_t HeaderRoom =
    (sizeof(PieceHeader) + SmallBlockAlignment - 1) / SmallBlockAlignment * SmallBlockAlignment;
static_assert(HeaderRoom + LargestSmallBlock <= PieceSize);

std::size_t RoundedUp(std::size_t bytes) {
    return (bytes + SmallBlockAlignment - 1) / SmallBlockAlignment * SmallBlockAlignment;
}

void DropUser(PieceHeader* header) {
    if (header->m_nUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::destroy_at(header);
        CLargeBlockResource::Get().deallocate(header, PieceSize);
    }
}

class CSmallBlocks {
public:
    // A block of `bytes` (at most LargestSmallBlock), aligned to
    // SmallBlockAlignment, from the calling thread's lane.
    void* Allocate(std::size_t bytes) {
        const std::size_t size = RoundedUp(bytes);
        CLane& lane = LaneOfThisThread();
        const std::lock_guard<std::mutex> lock(lane.m_mutex);
        if (lane.m_pHeader == nullptr ||
            size > static_cast<std::size_t>(lane.m_pEnd - lane.m_pNext)) {
            if (lane.m_pHeader != nullptr)
                DropUser(std::exchange(lane.m_pHeader, nullptr));
            // Large blocks are aligned to a huge page, so a block finds the
            // start of its piece from its own address.
            auto* piece = static_cast<std::byte*>(CLargeBlockResource::Get().allocate(PieceSize));
            lane.m_pHeader = ::new (piece) PieceHeader;
            lane.m_pNext = piece + HeaderRoom;
            lane.m_pEnd = piece + PieceSize;
        }
        lane.m_pHeader->m_nUsers.fetch_add(1, std::memory_order_relaxed);
        std::byte* at = lane.m_pNext;
        lane.m_pNext += size;
        return at;
    }

    // Grows the block that ends at `end` by `more` bytes (a multiple of
    // SmallBlockAlignment) when it is the last block cut from the calling
    // thread's lane and its piece has the room.
    bool Extend(std::byte* end, std::size_t more) {
        CLane& lane = LaneOfThisThread();
        const std::lock_guard<std::mutex> lock(lane.m_mutex);
        if (lane.m_pHeader == nullptr || end != lane.m_pNext ||
            more > static_cast<std::size_t>(lane.m_pEnd - lane.m_pNext))
            return false;
        lane.m_pNext += more;
        return true;
    }

    // Gives back a block of Allocate, from any thread.
    static void Deallocate(void* block) {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        DropUser(std::launder(reinterpret_cast<PieceHeader*>(address - address % PieceSize)));
    }

    // The one instance, never destroyed: arenas of static objects may give
    // their blocks back after every other static object has gone. Its lanes
    // keep at most one piece each.
    static CSmallBlocks& Get() {
        static CSmallBlocks* const pool = new CSmallBlocks;
        return *pool;
    }

private:
    // More lanes than the threads that fill arenas at once (the reading pass
    // starts at most eight), given to threads in turn.
    static constexpr unsigned Lanes = 16;

    struct alignas(64) CLane {
        std::mutex m_mutex;
        PieceHeader* m_pHeader = nullptr; // the piece blocks are cut from
        std::byte* m_pNext = nullptr;     // its free part
        std::byte* m_pEnd = nullptr;
    };

    CLane& LaneOfThisThread() {
        thread_local unsigned lane = Lanes;
        if (lane == Lanes)
            lane = m_nNextLane.fetch_add(1, std::memory_order_relaxed) % Lanes;
        return m_lanes[lane];
    }

    std::array<CLane, Lanes> m_lanes;
    std::atomic<unsigned> m_nNextLane{0};
};
} // namespace

CArena::~CArena() {
    for (const Block& block : m_blocks) {
        if (block.m_bShared)
            CSmallBlocks::Deallocate(block.m_pStart);
        else
            CLargeBlockResource::Get().deallocate(block.m_pStart, block.m_nSize);
    }
}

void* CArena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment) {
    CSmallBlocks& small = CSmallBlocks::Get();
    if (!m_blocks.empty() && m_blocks.back().m_bShared) {
        const std::size_t more = RoundedUp(std::max(bytes + alignment, ExtendStep));
        if (more <= LargestSmallBlock && small.Extend(m_pEnd, more)) {
            m_blocks.back().m_nSize += more;
            m_pEnd += more;
            return Allocate(bytes, alignment);
        }
    }
    std::size_t size =
        m_blocks.empty() ? FirstBlock : std::min(m_blocks.back().m_nSize * 2, LargestBlock);
    // A request larger than the next block gets a block of its own size.
    size = std::max(size, bytes + alignment);
    const bool shared = size <= LargestSmallBlock;
    if (shared)
        size = RoundedUp(size);
    // The block's record has its room first: a block is never left unrecorded.
    if (m_blocks.size() == m_blocks.capacity())
        m_blocks.reserve(std::max<std::size_t>(8, 2 * m_blocks.size()));
    void* start = shared ? small.Allocate(size) : CLargeBlockResource::Get().allocate(size);
    m_blocks.push_back({start, size, shared});
    m_pNext = static_cast<std::byte*>(start);
    m_pEnd = m_pNext + size;
    return Allocate(bytes, alignment);
}
