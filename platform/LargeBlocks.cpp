#include "platform/LargeBlocks.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
bool IsLarge(std::size_t bytes) {
    return bytes >= CLargeBlockResource::HugePage;
}

// A large block fills whole huge pages: its tail would otherwise take 4 KiB
// pages and their faults.
std::size_t RoundedSize(std::size_t bytes) {
    constexpr std::size_t Page = CLargeBlockResource::HugePage;
    return IsLarge(bytes) && bytes % Page != 0 ? bytes + (Page - bytes % Page) : bytes;
}

std::align_val_t AlignmentFor(std::size_t bytes, std::size_t alignment) {
    return std::align_val_t{IsLarge(bytes) ? std::max(alignment, CLargeBlockResource::HugePage)
                                           : alignment};
}
} // namespace

CLargeBlockResource& CLargeBlockResource::Get() {
    static CLargeBlockResource resource;
    return resource;
}

void* CLargeBlockResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    void* block = ::operator new(RoundedSize(bytes), AlignmentFor(bytes, alignment));
#if defined(__linux__)
    // Only a hint: where huge pages are off, the block works as it is.
    if (IsLarge(bytes))
        static_cast<void>(madvise(block, RoundedSize(bytes), MADV_HUGEPAGE));
#endif
    return block;
}

void CLargeBlockResource::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
    ::operator delete(block, AlignmentFor(bytes, alignment));
}
