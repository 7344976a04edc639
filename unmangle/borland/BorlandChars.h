// Character classes and number reading of the Borland-scheme decoder. The
// classes are fixed ASCII ranges, independent of any locale: bytes 0x80 to
// 0xFF belong to none of them.
#pragma once

#include <cstddef>

namespace borland {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLetterOrDigit(char c) {
    return IsDigit(c) || IsLower(c) || IsUpper(c);
}
constexpr char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Numbers larger than this all mean "more than the name holds": they are
// held at this value so that no count ever wraps around.
inline constexpr std::size_t NumberCeiling = 1000000;

// Adds one decimal digit to `value` without passing NumberCeiling.
constexpr std::size_t AddDigit(std::size_t value, char digit) {
    const std::size_t next = value * 10 + static_cast<std::size_t>(digit - '0');
    return next < NumberCeiling ? next : NumberCeiling;
}

} // namespace borland
