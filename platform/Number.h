// Decimal number reading as the C run time does it: leading white space, an
// optional sign, then digits up to the first other character; no digits give
// 0. The value is kept modulo 2^32 (a minus sign negates modulo the same).
#pragma once

#include <cstdint>
#include <string_view>

// `skipAllWhiteSpace` false skips blanks and tabs only.
std::uint32_t ReadNumber(std::string_view text, bool skipAllWhiteSpace);
