// Decimal number reading as the C run time does it: leading white space, an
// optional sign, then digits up to the first other character; no digits give
// 0. The value is kept modulo 2^32 (a minus sign negates modulo the same).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// `skipAllWhiteSpace` false skips blanks and tabs only.
std::uint32_t ReadNumber(std::string_view text, bool skipAllWhiteSpace);

// The first "@" in a text from a position on, and the number behind it.
struct SignedNumber {
    std::size_t m_nSign;    // where the "@" stands, npos when there is none
    std::uint32_t m_nValue; // the number behind it as ReadNumber reads it, else 0
};
SignedNumber NumberAfterSign(std::string_view text, std::size_t from, bool skipAllWhiteSpace);
