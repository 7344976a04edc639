#include "platform/Number.h"

namespace {
bool IsSkipped(char c, bool all) {
    if (c == ' ' || c == '\t')
        return true;
    return all && (c == '\n' || c == '\v' || c == '\f' || c == '\r');
}
} // namespace

std::uint32_t ReadNumber(std::string_view text, bool skipAllWhiteSpace) {
    std::size_t i = 0;
    while (i < text.size() && IsSkipped(text[i], skipAllWhiteSpace))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return negative ? 0u - value : value;
}
