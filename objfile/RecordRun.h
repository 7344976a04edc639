// A run of fixed-size records (symbol records, section headers), taken a
// window's worth at a time rather than one by one.
#pragma once

#include "objfile/BinaryInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Calls `visit(record)` for each of the `count` records of `size` bytes from
// `at` on, in order; false when the region ends before the last one.
template <class Visit>
bool ForEachRecord(CBinaryInput& in, std::uint64_t at, std::uint32_t count, std::size_t size,
                   Visit visit) {
    const auto perRead = static_cast<std::uint32_t>(CBinaryInput::WindowSize / size);
    for (std::uint32_t i = 0; i < count;) {
        const std::uint32_t want = std::min(perRead, count - i);
        const ByteSpan bytes = in.ReadUpTo(CBinaryInput::Window::Records,
                                           at + std::uint64_t{size} * i, std::size_t{want} * size);
        const auto got = static_cast<std::uint32_t>(bytes.size() / size);
        if (got == 0)
            return false;
        for (std::size_t k = 0; k < got; ++k)
            visit(bytes.subspan(k * size, size));
        i += got;
    }
    return true;
}
