#include "unmangle/borland/BorlandText.h"

#include <algorithm>
#include <cstring>

namespace borland {

bool CBorlandText::Write(std::size_t& pos, std::string_view text) {
    if (pos > Capacity || text.size() > Capacity - pos)
        return false;
    std::copy(text.begin(), text.end(), m_szText.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += text.size();
    m_szText[pos] = '\0';
    return true;
}

bool CBorlandText::CopyWithin(std::size_t& pos, std::size_t from, std::size_t to) {
    // The source lies before `pos`, so copying forward never reads what
    // it has just written.
    if (from > to || to > pos)
        return false;
    const std::size_t length = to - from;
    if (pos > Capacity || length > Capacity - pos)
        return false;
    std::memmove(m_szText.data() + pos, m_szText.data() + from, length);
    pos += length;
    m_szText[pos] = '\0';
    return true;
}

std::string_view CBorlandText::Between(std::size_t from, std::size_t to) const {
    to = std::min(to, Capacity);
    from = std::min(from, to);
    return {m_szText.data() + from, to - from};
}

void CBorlandText::MoveToFront(std::size_t begin, std::size_t middle, std::size_t end) {
    end = std::min(end, Capacity);
    if (begin <= middle && middle <= end)
        std::rotate(m_szText.begin() + static_cast<std::ptrdiff_t>(begin),
                    m_szText.begin() + static_cast<std::ptrdiff_t>(middle),
                    m_szText.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string_view CBorlandText::Text() const {
    // Every write ends with a NUL, so one stands at or before the furthest
    // character ever written; the scan never reaches unwritten characters.
    const void* nul = std::memchr(m_szText.data(), '\0', m_szText.size());
    const std::size_t length =
        nul == nullptr ? Capacity
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - m_szText.data());
    return {m_szText.data(), length};
}

void CBorlandText::AppendAtEnd(std::string_view mark) {
    std::size_t end = Text().size();
    if (!Write(end, mark)) {
        const std::size_t room = Capacity - end;
        (void)Write(end, mark.substr(0, room));
    }
}

} // namespace borland
