// The input of a reading pass: an open binary file or bytes in memory, its
// size, the region of it that a reader reads (the whole input, or one library
// member for the COFF reader: no read reaches outside it), and two bounded
// windows through which the readers take the bytes. A reader that alternates
// between two regions of a file (a symbol table and its string table) reads
// each through its own window, so that neither evicts the other; each window
// is refilled by one read only when a request falls outside both. The views
// of an input in memory point into its bytes.
#pragma once

#include "objfile/Endian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

class CBinaryInput {
public:
    enum class Window { Records, Strings };
    // The largest request a window serves, and its buffer size.
    static constexpr std::size_t WindowSize = 64 * 1024;

    // `file` is open in binary mode and stays open while this input is used.
    explicit CBinaryInput(std::FILE* file);
    // `bytes` stay in place while this input is used.
    explicit CBinaryInput(ByteSpan bytes);
    CBinaryInput(const CBinaryInput&) = delete;
    CBinaryInput& operator=(const CBinaryInput&) = delete;

    std::uint64_t GetSize() const { return m_nSize; }
    // The region read, as absolute positions: from its start up to (not
    // including) its limit, which lies at the end of the file at most.
    std::uint64_t GetStart() const { return m_nStart; }
    std::uint64_t GetLimit() const { return m_nLimit; }

    // Narrows the region to [start, limit) within the present one while it
    // lives, and gives the present one back after.
    class CNarrowing {
    public:
        CNarrowing(CBinaryInput& in, std::uint64_t start, std::uint64_t limit);
        ~CNarrowing();
        CNarrowing(const CNarrowing&) = delete;
        CNarrowing& operator=(const CNarrowing&) = delete;

    private:
        CBinaryInput& m_in;
        std::uint64_t m_nOuterStart;
        std::uint64_t m_nOuterLimit;
    };

    // The `count` bytes (at most WindowSize) at the absolute position `at`;
    // none when they do not lie inside the region. The view stays valid
    // until the next request.
    std::optional<ByteSpan> Read(Window window, std::uint64_t at, std::size_t count);

    template <std::size_t N>
    std::optional<std::span<const std::uint8_t, N>> ReadFixed(Window window, std::uint64_t at) {
        static_assert(N <= WindowSize);
        const std::optional<ByteSpan> bytes = Read(window, at, N);
        if (!bytes)
            return std::nullopt;
        return bytes->first<N>();
    }

    // Up to `count` bytes (at most WindowSize) at `at`: fewer where the
    // region ends, none outside it.
    ByteSpan ReadUpTo(Window window, std::uint64_t at, std::size_t count);

private:
    struct Buffer {
        // Not zeroed: only the bytes read into it are ever viewed.
        std::unique_ptr<std::uint8_t[]> m_bytes;
        std::size_t m_nCapacity = 0;
        std::uint64_t m_nStart = 0;
        std::size_t m_nLength = 0;

        bool Covers(std::uint64_t at, std::size_t count) const;
        ByteSpan View(std::uint64_t at, std::size_t count) const;
    };

    // Refills `buffer` with the bytes from `at` on; false when nothing could
    // be read there.
    bool Fill(Buffer& buffer, std::uint64_t at);

    std::FILE* m_pFile = nullptr;
    // All of an input in memory; empty for a file.
    ByteSpan m_memory;
    std::uint64_t m_nSize;
    std::uint64_t m_nStart = 0;
    std::uint64_t m_nLimit;
    std::array<Buffer, 2> m_windows;
};
