// Little-endian numbers as byte strings, for the fixture builders.
#pragma once

#include <cstdint>
#include <string>

inline std::string Le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Le32(std::uint32_t value) {
    return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
           Le16(static_cast<std::uint16_t>(value >> 16));
}

// Big-endian, as a library's symbol index holds its numbers.
inline std::string Be32(std::uint32_t value) {
    const std::string little = Le32(value);
    return {little.rbegin(), little.rend()};
}
