// The settings in which the two deliverables differ. The sources are compiled
// once per deliverable; ORDSMITH_16BIT selects the settings of `ordsmith`,
// its absence those of `ordsmt32`.
#pragma once

#include <cstdint>
#include <string_view>

namespace settings {

#if defined(ORDSMITH_16BIT)
inline constexpr bool Is16Bit = true;
inline constexpr std::string_view ProgramName = "Ordsmith";
using Ordinal = std::uint16_t; // ordinals, the first ordinal and the counter
using Padding = std::int16_t;  // padding after each module
#else
inline constexpr bool Is16Bit = false;
inline constexpr std::string_view ProgramName = "Ordsmt32";
using Ordinal = std::uint32_t;
using Padding = std::int32_t;
#endif

inline constexpr Ordinal MaxOrdinal = static_cast<Ordinal>(~Ordinal{0});

// Number reading: `ordsmith` skips blanks and tabs only, `ordsmt32` all white space.
inline constexpr bool SkipAllWhiteSpace = !Is16Bit;

// The "L" template argument of the Microsoft scheme: 16 hex digits (an 8-byte
// double) in `ordsmt32`, 20 (a 10-byte extended number) in `ordsmith`.
inline constexpr int LongDoubleArgumentDigits = Is16Bit ? 20 : 16;

} // namespace settings
