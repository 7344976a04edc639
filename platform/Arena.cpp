#include "platform/Arena.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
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
constexpr std::size_t LargestSmallBlock = 64 * 1024;
constexpr std::size_t PieceSize = CLargeBlockResource::HugePage;
// Small blocks start at this alignment, which leaves no two of them in one
// cache line.
constexpr std::size_t SmallBlockAlignment = 64;

// The start of a piece: how many of its blocks are in use, and one more
// while the pieces still cut blocks from it. The last user frees it.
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
    // SmallBlockAlignment.
    void* Allocate(std::size_t bytes) {
        const std::size_t size = RoundedUp(bytes);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pHeader == nullptr || size > static_cast<std::size_t>(m_pEnd - m_pNext)) {
            if (m_pHeader != nullptr)
                DropUser(std::exchange(m_pHeader, nullptr));
            // Large blocks are aligned to a huge page, so a block finds the
            // start of its piece from its own address.
            auto* piece = static_cast<std::byte*>(CLargeBlockResource::Get().allocate(PieceSize));
            m_pHeader = ::new (piece) PieceHeader;
            m_pNext = piece + HeaderRoom;
            m_pEnd = piece + PieceSize;
        }
        m_pHeader->m_nUsers.fetch_add(1, std::memory_order_relaxed);
        std::byte* at = m_pNext;
        m_pNext += size;
        return at;
    }

    // Gives back a block of Allocate, from any thread.
    static void Deallocate(void* block) {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        DropUser(std::launder(reinterpret_cast<PieceHeader*>(address - address % PieceSize)));
    }

    // The one instance, never destroyed: arenas of static objects may give
    // their blocks back after every other static object has gone.
    static CSmallBlocks& Get() {
        static CSmallBlocks* const pool = new CSmallBlocks;
        return *pool;
    }

private:
    std::mutex m_mutex;
    PieceHeader* m_pHeader = nullptr; // the piece blocks are cut from
    std::byte* m_pNext = nullptr;     // its free part
    std::byte* m_pEnd = nullptr;
};

void* AllocateBlock(std::size_t size) {
    return size <= LargestSmallBlock ? CSmallBlocks::Get().Allocate(size)
                                     : CLargeBlockResource::Get().allocate(size);
}

void DeallocateBlock(void* block, std::size_t size) {
    if (size <= LargestSmallBlock)
        CSmallBlocks::Deallocate(block);
    else
        CLargeBlockResource::Get().deallocate(block, size);
}
} // namespace

CArena::~CArena() {
    for (const Block& block : m_blocks)
        DeallocateBlock(block.m_pStart, block.m_nSize);
}

void* CArena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment) {
    std::size_t size =
        m_blocks.empty() ? FirstBlock : std::min(m_blocks.back().m_nSize * 2, LargestBlock);
    // A request larger than the next block gets a block of its own size.
    size = std::max(size, bytes + alignment);
    void* start = AllocateBlock(size);
    m_blocks.push_back({start, size});
    m_pNext = static_cast<std::byte*>(start);
    m_pEnd = m_pNext + size;
    return Allocate(bytes, alignment);
}
