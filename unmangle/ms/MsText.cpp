#include "unmangle/ms/MsText.h"

#include <cstring>
#include <limits>

namespace ms {
namespace {

// Offsets are kept in 32 bits; the arena only ever holds the texts still in
// use (a few per nesting level, each at most MaxTextLength long), far below
// this bound, which only guards the arithmetic.
constexpr std::size_t MaxArenaSize = std::numeric_limits<std::uint32_t>::max();

} // namespace

void CTextArena::Grow(std::size_t needed) {
    std::size_t capacity = m_nCapacity;
    while (capacity < needed)
        capacity *= 2;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_nTop > 0)
        std::memcpy(buffer.get(), Data(), m_nTop);
    m_pHeap = std::move(buffer);
    m_nCapacity = capacity;
}

CText CTextArena::Join(std::initializer_list<CPiece> pieces) {
    CText text = Empty();
    Append(text, pieces);
    return text;
}

CText CTextArena::Empty() const {
    return {static_cast<std::uint32_t>(m_nTop), 0, CText::Kind::Present};
}

void CTextArena::Append(CText& text, std::initializer_list<CPiece> pieces) {
    if (!text.HasResult())
        return;
    std::size_t added = 0;
    bool overlong = text.IsOverlong();
    for (const CPiece& piece : pieces) {
        if (piece.m_bFixed) {
            added += piece.m_strFixed.size();
        } else if (!piece.m_text.HasResult()) {
            Drop(text);
            text = CText::Missing();
            return;
        } else if (piece.m_text.IsOverlong()) {
            overlong = true;
        } else {
            added += piece.m_text.m_nLength;
        }
    }
    if (overlong || text.m_nLength + added > MaxTextLength || m_nTop + added > MaxArenaSize) {
        Drop(text);
        text = CText::Overlong();
        return;
    }
    Reserve(added);
    // The pieces of this arena lie below the top, so they never overlap the
    // place they are copied to.
    char* out = Data() + m_nTop;
    for (const CPiece& piece : pieces) {
        const std::string_view more = piece.m_bFixed ? piece.m_strFixed : View(piece.m_text);
        if (!more.empty())
            std::memcpy(out, more.data(), more.size());
        out += more.size();
    }
    if (text.m_nLength == 0)
        text.m_nOffset = static_cast<std::uint32_t>(m_nTop);
    m_nTop += added;
    text.m_nLength = static_cast<std::uint16_t>(text.m_nLength + added);
}

CText CTextArena::Adjoin(CText text, CText next) {
    if (text.IsPresent() && text.m_nLength == 0)
        return next;
    if (text.IsPresent() && next.IsPresent() && text.m_nOffset + text.m_nLength == next.m_nOffset &&
        text.m_nLength + next.m_nLength <= MaxTextLength) {
        text.m_nLength = static_cast<std::uint16_t>(text.m_nLength + next.m_nLength);
        return text;
    }
    return Join({text, next});
}

void CTextArena::Drop(CText text) {
    if (text.IsPresent() && text.m_nOffset + text.m_nLength == m_nTop)
        m_nTop = text.m_nOffset;
}

CText CTextArena::Keep(std::size_t mark, CText text) {
    if (!text.IsPresent() || text.m_nOffset < mark) {
        Release(mark);
        return text;
    }
    if (text.m_nOffset > mark && text.m_nLength > 0)
        std::memmove(Data() + mark, Data() + text.m_nOffset, text.m_nLength);
    text.m_nOffset = static_cast<std::uint32_t>(mark);
    m_nTop = mark + text.m_nLength;
    return text;
}

CText CTextArena::CopyFrom(const CTextArena& other, CText text) {
    if (!text.IsPresent())
        return text;
    return Join({other.View(text)});
}

std::string_view CTextArena::View(CText text) const {
    if (!text.IsPresent() || text.m_nLength == 0)
        return {};
    return {Data() + text.m_nOffset, text.m_nLength};
}

} // namespace ms
