/*
 * Replaces the global operator new and delete so that allocations can be made to fail on demand.
 * Every form of new ends in Take or TakeAligned, which ask Fails before they go to the C heap, and
 * every form of delete returns its block to the matching heap function. The constructor of
 * CFailingAllocations sets the counters and arms them, and its destructor disarms them. This state
 * is shared by the whole process, so only one such object may live at a time: a second would
 * restart the count, and its end would disarm both.
 */
#include "support/FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace {
// Written only while no allocation is counted (before arming, after
// disarming), read by every allocation once armed.
std::atomic<bool> g_bArmed{false};
std::atomic<long long> g_nLeft{0}; // allocations that still succeed
std::atomic<long long> g_nCounted{0};
bool g_bOthersOnly = false;
std::thread::id g_armer;

bool Fails() {
    if (!g_bArmed.load(std::memory_order_acquire))
        return false;
    // Allocations of the arming thread are neither counted nor taken off g_nLeft in this mode.
    if (g_bOthersOnly && std::this_thread::get_id() == g_armer)
        return false;
    g_nCounted.fetch_add(1, std::memory_order_relaxed);
    // fetch_sub returns the value before the subtraction: with `after` 2 the calls see 2, 1 and 0,
    // and the third fails. Later ones see negative numbers and fail too, which is why the counter
    // is signed.
    return g_nLeft.fetch_sub(1, std::memory_order_relaxed) <= 0;
}

void* Take(std::size_t size) {
    if (Fails())
        throw std::bad_alloc();
    // malloc(0) may return null, but operator new has to return a real pointer for size 0.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* TakeAligned(std::size_t size, std::align_val_t alignment) {
    if (Fails())
        throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    void* block = nullptr;
#if defined(_WIN32)
    block = _aligned_malloc(size == 0 ? 1 : size, align);
#else
    // posix_memalign refuses alignments smaller than a pointer, so these are raised to that size.
    if (posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align,
                       size == 0 ? 1 : size) != 0)
        block = nullptr;
#endif
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void GiveAligned(void* block) {
#if defined(_WIN32)
    // Blocks of _aligned_malloc must go back through _aligned_free, not free, so aligned and plain
    // deletes stay apart.
    _aligned_free(block);
#else
    std::free(block);
#endif
}
} // namespace

CFailingAllocations::CFailingAllocations(std::size_t after, Threads threads) {
    g_bOthersOnly = threads == Threads::Others;
    g_armer = std::this_thread::get_id();
    g_nCounted = 0;
    g_nLeft = static_cast<long long>(after);
    // Arming comes last. The release store pairs with the acquire load in Fails, so a thread that
    // sees the flag also sees g_bOthersOnly and g_armer, which are not atomic.
    g_bArmed.store(true, std::memory_order_release);
}

CFailingAllocations::~CFailingAllocations() {
    g_bArmed.store(false, std::memory_order_release);
}

std::size_t CFailingAllocations::Counted() const {
    return static_cast<std::size_t>(g_nCounted.load());
}

// The replaceable global allocation functions, every form of them.
void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Take(size);
    } catch (const std::bad_alloc&) {
        // The exception must not leave a noexcept function, as that would end the process; failure
        // becomes null here.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    // free ignores null, so deleting a null pointer is fine.
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return TakeAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return TakeAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return TakeAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    // Goes through the single-object form, so the failure is counted once and turned into null
    // there.
    return ::operator new(size, alignment, std::nothrow);
}
void operator delete(void* block, std::align_val_t) noexcept {
    GiveAligned(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    GiveAligned(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    GiveAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    GiveAligned(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    GiveAligned(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    GiveAligned(block);
}
