/*
 * Holds the less common paths of the text arena: growing the buffer, joining neighbouring texts
 * and moving a step's result down the stack. Texts carry offsets, not pointers, so they stay valid
 * when the buffer moves.
 */
#include "unmangle/ms/MsText.h"

#include <cstring>

namespace ms {

void CTextArena::Grow(std::size_t needed) {
    std::size_t capacity = m_nCapacity;
    while (capacity < needed)
        capacity *= 2;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    // Data() still points at the old buffer, which the move below may free, so the copy comes
    // first.
    if (m_nTop > 0)
        std::memcpy(buffer.get(), Data(), m_nTop);
    m_pHeap = std::move(buffer);
    m_pData = m_pHeap.get();
    m_nCapacity = capacity;
}

CText CTextArena::Adjoin(CText text, CText next) {
    if (text.IsPresent() && text.m_nLength == 0)
        return next;
    // Neighbours merge by length alone: 3 characters at 10 and 4 at 13 become 7 at 10.
    if (text.IsPresent() && next.IsPresent() && text.m_nOffset + text.m_nLength == next.m_nOffset &&
        text.m_nLength + next.m_nLength <= MaxTextLength) {
        text.m_nLength = static_cast<std::uint16_t>(text.m_nLength + next.m_nLength);
        return text;
    }
    return Join(text, next);
}

void CTextArena::Drop(CText text) {
    if (text.IsPresent() && text.m_nOffset + text.m_nLength == m_nTop)
        m_nTop = text.m_nOffset;
}

CText CTextArena::MoveDown(std::size_t mark, CText text) {
    if (!text.IsPresent() || text.m_nOffset < mark) {
        Release(mark);
        return text;
    }
    // The two ranges can overlap, as when 10 characters move from 104 to 100.
    if (text.m_nOffset > mark && text.m_nLength > 0)
        std::memmove(Data() + mark, Data() + text.m_nOffset, text.m_nLength);
    text.m_nOffset = static_cast<std::uint32_t>(mark);
    m_nTop = mark + text.m_nLength;
    return text;
}

CText CTextArena::CopyFrom(const CTextArena& other, CText text) {
    if (!text.IsPresent())
        return text;
    return Join(other.View(text));
}

} // namespace ms
