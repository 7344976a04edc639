#include "unmangle/ms/MsText.h"

#include <cstring>
#include <limits>

namespace ms {
namespace {

// Enough for the texts of a usual name, so that most decodings allocate once.
constexpr std::size_t FirstCapacity = 2048;

// Offsets are kept in 32 bits; the arena only ever holds the texts still in
// use (a few per nesting level, each at most MaxTextLength long), far below
// this bound, which only guards the arithmetic.
constexpr std::size_t MaxArenaSize = std::numeric_limits<std::uint32_t>::max();

} // namespace

void CTextArena::Reserve(std::size_t length) {
    const std::size_t needed = m_nTop + length;
    if (needed <= m_nCapacity)
        return;
    std::size_t capacity = m_nCapacity == 0 ? FirstCapacity : m_nCapacity;
    while (capacity < needed)
        capacity *= 2;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_nTop > 0)
        std::memcpy(buffer.get(), m_pBuffer.get(), m_nTop);
    m_pBuffer = std::move(buffer);
    m_nCapacity = capacity;
}

CText CTextArena::Join(std::initializer_list<CPiece> pieces) {
    std::size_t length = 0;
    bool overlong = false;
    for (const CPiece& piece : pieces) {
        if (piece.m_bFixed) {
            length += piece.m_strFixed.size();
        } else if (!piece.m_text.HasResult()) {
            return CText::Missing();
        } else if (piece.m_text.IsOverlong()) {
            overlong = true;
        } else {
            length += piece.m_text.m_nLength;
        }
    }
    if (overlong || length > MaxTextLength || m_nTop + length > MaxArenaSize)
        return CText::Overlong();

    Reserve(length);
    // The pieces of this arena lie below the top, so they never overlap the
    // place they are copied to.
    char* out = m_pBuffer.get() + m_nTop;
    for (const CPiece& piece : pieces) {
        const std::string_view text = piece.m_bFixed ? piece.m_strFixed : View(piece.m_text);
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    const CText result{CText::Kind::Present, static_cast<std::uint32_t>(m_nTop),
                       static_cast<std::uint32_t>(length)};
    m_nTop += length;
    return result;
}

CText CTextArena::Empty() const {
    return {CText::Kind::Present, static_cast<std::uint32_t>(m_nTop), 0};
}

void CTextArena::Append(CText& text, std::string_view more) {
    if (!text.IsPresent())
        return;
    const std::size_t length = text.m_nLength + more.size();
    if (length > MaxTextLength || m_nTop + more.size() > MaxArenaSize) {
        Release(text.m_nOffset);
        text = CText::Overlong();
        return;
    }
    Reserve(more.size());
    if (!more.empty())
        std::memcpy(m_pBuffer.get() + m_nTop, more.data(), more.size());
    m_nTop += more.size();
    text.m_nLength = static_cast<std::uint32_t>(length);
}

CText CTextArena::Keep(std::size_t mark, CText text) {
    if (!text.IsPresent() || text.m_nOffset < mark) {
        Release(mark);
        return text;
    }
    if (text.m_nOffset > mark && text.m_nLength > 0)
        std::memmove(m_pBuffer.get() + mark, m_pBuffer.get() + text.m_nOffset, text.m_nLength);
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
    return {m_pBuffer.get() + text.m_nOffset, text.m_nLength};
}

} // namespace ms
