// A memory resource that hands out memory from large blocks by moving a
// pointer and gives it all back at once when it is destroyed. Blocks grow
// from a few kilobytes (a small object's names) to whole huge pages (a
// library's hundreds of thousands of names); the small ones are cut from
// pieces of a huge page that the arenas of a thread share, and the last one
// cut grows in place. An arena may be used by one thread at a time; arenas
// on different threads may be used and destroyed at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

class CArena final : public std::pmr::memory_resource {
public:
    CArena() = default;
    CArena(const CArena&) = delete;
    CArena& operator=(const CArena&) = delete;
    ~CArena() override;

    // `bytes` bytes aligned to `alignment` (a power of two).
    void* Allocate(std::size_t bytes, std::size_t alignment) {
        const std::size_t padding =
            (alignment - reinterpret_cast<std::uintptr_t>(m_pNext) % alignment) % alignment;
        if (m_pNext == nullptr || bytes + padding > static_cast<std::size_t>(m_pEnd - m_pNext))
            return AllocateInNewBlock(bytes, alignment);
        std::byte* at = m_pNext + padding;
        m_pNext = at + bytes;
        return at;
    }

private:
    struct Block {
        void* m_pStart;
        std::size_t m_nSize;
        bool m_bShared; // cut from a shared piece (platform/Arena.cpp)
    };

    void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        return Allocate(bytes, alignment);
    }
    // Memory goes back only with the whole arena.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::vector<Block> m_blocks;
    std::byte* m_pNext = nullptr; // the free part of the newest block
    std::byte* m_pEnd = nullptr;
};
