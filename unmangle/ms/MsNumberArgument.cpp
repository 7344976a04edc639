#include "unmangle/ms/MsNumberArgument.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>

namespace ms {
namespace {

unsigned CharacterValue(char c) {
    const int value = c <= '9' ? c - '0' : c - 'A' + 10;
    return static_cast<unsigned>(value) & 0xFFu;
}

// The bytes of `digits`, first byte least significant, as one number.
std::uint64_t LittleEndianValue(std::string_view digits, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes; i-- > 0;)
        value = (value << 8) | ArgumentByte(digits[2 * i], digits[2 * i + 1]);
    return value;
}

// An 80-bit number: a 64-bit significand with an explicit leading bit, then
// a 15-bit exponent biased by 16383, then the sign. Infinities, NaNs and
// denormals are read as the 80387 reads them: a number without its leading
// bit and with an exponent other than 0 is not a number.
long double ExtendedValue(std::string_view digits) {
    const std::uint64_t significand = LittleEndianValue(digits, 8);
    const auto top = static_cast<unsigned>(LittleEndianValue(digits.substr(16), 2));
    const unsigned exponent = top & 0x7FFFu;
    const bool negative = (top & 0x8000u) != 0;
    const bool leadingBit = (significand >> 63) != 0;
    long double value = 0;
    if (exponent == 0x7FFF) {
        value = leadingBit && (significand << 1) == 0
                    ? std::numeric_limits<long double>::infinity()
                    : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent != 0 && !leadingBit) {
        value = std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Denormals have the exponent of the smallest normal number.
        const int power = static_cast<int>(exponent == 0 ? 1 : exponent) - 16383 - 63;
        value = std::ldexp(static_cast<long double>(significand), power);
    }
    return std::copysign(value, negative ? -1.0L : 1.0L);
}

int PrintFinite(std::span<char> text, double value) {
    return std::snprintf(text.data(), text.size(), "%g", value);
}

int PrintFinite(std::span<char> text, long double value) {
    return std::snprintf(text.data(), text.size(), "%Lg", value);
}

// C libraries disagree on NaNs: the host's prints the sign bit of one as
// "-nan", the Windows program's prints "nan" for every one. Both programs
// spell them here, as the Windows program always has: a NaN is no number
// and has no sign to show. Infinities are spelled here too, "inf" and
// "-inf", so that no library's own spelling can show.
template <typename Number> int Print(std::span<char> text, Number value) {
    if (std::isnan(value))
        return std::snprintf(text.data(), text.size(), "nan");
    if (std::isinf(value))
        return std::snprintf(text.data(), text.size(), "%s", value < 0 ? "-inf" : "inf");
    return PrintFinite(text, value);
}

} // namespace

unsigned char ArgumentByte(char low, char high) {
    return static_cast<unsigned char>((CharacterValue(low) | (CharacterValue(high) << 4)) & 0xFFu);
}

CNumberArgumentText::CNumberArgumentText(std::string_view digits) {
    int length = 0;
    if (digits.size() == SingleDigits) {
        const auto bits = static_cast<std::uint32_t>(LittleEndianValue(digits, 4));
        length = Print(m_szText, static_cast<double>(std::bit_cast<float>(bits)));
    } else if (digits.size() == DoubleDigits) {
        length = Print(m_szText, std::bit_cast<double>(LittleEndianValue(digits, 8)));
    } else if (digits.size() == ExtendedDigits) {
        length = Print(m_szText, ExtendedValue(digits));
    }
    if (length > 0)
        m_nLength = static_cast<std::size_t>(length) < m_szText.size()
                        ? static_cast<std::size_t>(length)
                        : m_szText.size() - 1;
}

} // namespace ms
