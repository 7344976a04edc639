// Character classes and number reading of the Borland-scheme decoder.
#pragma once

#include "platform/CharClass.h"

#include <cstddef>

namespace borland {

using charclass::IsDigit;
using charclass::IsLetterOrDigit;
using charclass::IsLower;
using charclass::IsUpper;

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
