// Little-endian fields of object files (and the big-endian ones of a
// library's symbol index), read from byte spans. The readers cut
// fields out of fixed-extent spans (`record.subspan<12, 2>()`), so that a
// field that does not lie inside its record fails to compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using ByteSpan = std::span<const std::uint8_t>;

inline std::uint16_t LoadLe16(std::span<const std::uint8_t, 2> bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t LoadLe32(std::span<const std::uint8_t, 4> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::uint32_t LoadBe32(std::span<const std::uint8_t, 4> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// The bytes as characters; a char may view any object's bytes.
inline std::string_view AsChars(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The characters as bytes; a char's bytes may be viewed as unsigned char.
inline ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// True when the bytes are exactly `text`.
inline bool BytesEqual(ByteSpan bytes, std::string_view text) {
    return AsChars(bytes) == text;
}
