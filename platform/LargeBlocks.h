// Memory for arenas that grow to many megabytes. Blocks of a huge page and
// more are aligned to it and, on Linux, offered to the kernel for
// transparent huge pages: filling a large arena then costs one page fault per
// 2 MiB instead of one per 4 KiB, which otherwise takes a fifth of the time
// of reading a large library.
#pragma once

#include <cstddef>
#include <memory_resource>

class CLargeBlockResource final : public std::pmr::memory_resource {
public:
    static constexpr std::size_t HugePage = std::size_t{2} << 20;

    // The one instance; it holds no state.
    static CLargeBlockResource& Get();

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};
