// Reads a byte span from front to back; every step checks that the bytes
// it takes are there.
#pragma once

#include "objfile/Endian.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class CByteCursor {
public:
    explicit CByteCursor(ByteSpan bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_bytes.empty(); }

    std::optional<std::uint8_t> Byte() {
        if (m_bytes.empty())
            return std::nullopt;
        const std::uint8_t value = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return value;
    }

    // The next `count` bytes; none when fewer are left.
    std::optional<ByteSpan> Take(std::size_t count) {
        if (count > m_bytes.size())
            return std::nullopt;
        const ByteSpan taken = m_bytes.first(count);
        m_bytes = m_bytes.subspan(count);
        return taken;
    }

    bool Skip(std::size_t count) { return Take(count).has_value(); }

private:
    ByteSpan m_bytes;
};
