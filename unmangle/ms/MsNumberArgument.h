// Floating-point template arguments: "F", "D" and "L" followed by two
// characters per byte of the number's memory image.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ms {

// Characters of a single-precision, a double-precision and an
// extended-precision (80-bit) number.
inline constexpr std::size_t SingleDigits = 8;
inline constexpr std::size_t DoubleDigits = 16;
inline constexpr std::size_t ExtendedDigits = 20;

// The byte given by two characters, the first one the low half. Each gives
// c - '0' when it is at most '9' as a signed character (so bytes from 0x80
// count as well), c - 'A' + 10 otherwise, modulo 256; the halves are ORed.
unsigned char ArgumentByte(char low, char high);

// The readable text of a number argument, as "%g" (or "%Lg" for an
// extended-precision number) formats it; but every NaN is "nan", whatever
// its sign bit, and the infinities are "inf" and "-inf", on every host.
class CNumberArgumentText {
public:
    // `digits` holds SingleDigits, DoubleDigits or ExtendedDigits characters,
    // the first byte the least significant; any other length gives "".
    explicit CNumberArgumentText(std::string_view digits);
    std::string_view View() const { return {m_szText.data(), m_nLength}; }

private:
    std::array<char, 64> m_szText{};
    std::size_t m_nLength = 0;
};

} // namespace ms
