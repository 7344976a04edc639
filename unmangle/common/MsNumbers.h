// The encoded numbers of the Microsoft schemes, which both dialects write
// alike: a digit "0" to "9" stands for 1 to 10; any other number is a run of
// hexadecimal digits "A" to "P" (0 to 15), most significant first, ended by
// "@". The dialects differ in two details, which a CNumberDialect states.
#pragma once

#include "platform/CharClass.h"
#include "unmangle/common/InputCursor.h"

#include <cstdint>

namespace unmangle {

// A hexadecimal digit of a number or of an escaped byte.
constexpr bool IsHexLetter(char c) {
    return c >= 'A' && c <= 'P';
}
constexpr unsigned HexLetterValue(char c) {
    return static_cast<unsigned>(c - 'A');
}

struct CNumberDialect {
    // A "?" before the number makes it negative.
    bool m_bSigned;
    // The run of hexadecimal digits must end with "@"; otherwise whatever
    // character ends it ("@" in well-formed input) is taken with it.
    bool m_bRunEndsWithAt;
};
// The older scheme has no sign and takes any end of a run.
inline constexpr CNumberDialect OlderNumbers{false, false};
// Today's scheme has the sign and asks for the "@".
inline constexpr CNumberDialect CurrentNumbers{true, true};

struct CEncodedNumber {
    std::uint64_t m_nMagnitude = 0; // modulo 2^64: the last 64 bits of a longer run count
    bool m_bNegative = false;
    bool m_bRead = false; // false: the run of a CurrentNumbers number lacks its "@"
};

// Reads the number at the cursor; an older one at the end of the input is 0.
inline CEncodedNumber ReadEncodedNumber(CInputCursor& input, const CNumberDialect& dialect) {
    CEncodedNumber number;
    if (dialect.m_bSigned)
        number.m_bNegative = input.Consume('?');
    const char first = input.Peek();
    if (charclass::IsDigit(first)) {
        input.Skip();
        number.m_nMagnitude = static_cast<std::uint64_t>(first - '0') + 1;
        number.m_bRead = true;
        return number;
    }
    while (IsHexLetter(input.Peek())) {
        number.m_nMagnitude = number.m_nMagnitude * 16 + HexLetterValue(input.Peek());
        input.Skip();
    }
    if (dialect.m_bRunEndsWithAt) {
        number.m_bRead = input.Consume('@');
    } else {
        input.Skip();
        number.m_bRead = true;
    }
    return number;
}

} // namespace unmangle
