/*
 * Turns decimal text into a 32-bit number, either from its start or from behind an "@"; malformed
 * text is not reported but reads as the digits found so far.
 */
#include "platform/Number.h"

namespace {
bool IsSkipped(char c, bool all) {
    if (c == ' ' || c == '\t')
        return true;
    return all && (c == '\n' || c == '\v' || c == '\f' || c == '\r');
}

bool IsDigit(char c) {
    // A character below '0' wraps to a large unsigned value, so one comparison checks both ends:
    // '/' becomes 255.
    return static_cast<unsigned char>(c - '0') <= 9;
}

// The value of the digits at the start of `text`.
std::uint32_t ReadDigits(std::string_view text) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return value;
}
} // namespace

std::uint32_t ReadNumber(std::string_view text, bool skipAllWhiteSpace) {
    // Plain digits, the usual form, need no blanks or sign skipped.
    if (!text.empty() && IsDigit(text.front()))
        return ReadDigits(text);
    std::size_t i = 0;
    while (i < text.size() && IsSkipped(text[i], skipAllWhiteSpace))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Only one sign is passed over, so "+-5" reads as 0.
    const std::uint32_t value = ReadDigits(text.substr(i));
    return negative ? 0u - value : value;
}

SignedNumber NumberAfterSign(std::string_view text, std::size_t from, bool skipAllWhiteSpace) {
    const std::size_t sign = text.find('@', from);
    if (sign == std::string_view::npos)
        return {sign, 0u};
    // An "@" that ends the text leaves an empty rest, which reads as 0.
    return {sign, ReadNumber(text.substr(sign + 1), skipAllWhiteSpace)};
}
