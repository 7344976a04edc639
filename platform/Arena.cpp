#include "platform/Arena.h"

#include "platform/LargeBlocks.h"

#include <algorithm>

namespace {
constexpr std::size_t FirstBlock = 4096;
// Past a huge page, blocks stay whole huge pages and stop doubling at this
// size, so that the last block's unused part stays small.
constexpr std::size_t LargestBlock = 8 * CLargeBlockResource::HugePage;
} // namespace

CArena::~CArena() {
    for (const Block& block : m_blocks)
        CLargeBlockResource::Get().deallocate(block.m_pStart, block.m_nSize);
}

void* CArena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment) {
    std::size_t size =
        m_blocks.empty() ? FirstBlock : std::min(m_blocks.back().m_nSize * 2, LargestBlock);
    // A request larger than the next block gets a block of its own size.
    size = std::max(size, bytes + alignment);
    void* start = CLargeBlockResource::Get().allocate(size);
    m_blocks.push_back({start, size});
    m_pNext = static_cast<std::byte*>(start);
    m_pEnd = m_pNext + size;
    return Allocate(bytes, alignment);
}
