// The texts that the steps of a Microsoft-scheme decoding produce, and the
// arena in which they are built.
//
// Every step returns one text or no result. Texts live in one growing buffer
// per decoding and are used like a stack: a step builds its pieces above the
// texts of its callers and, when it returns, moves its result down to where
// its own work began, so the buffer never holds more than the texts that are
// still in use. A text longer than any result may be is not stored at all:
// it is only marked as overlong, because a result that holds it is too long
// and gives the empty text anyway, while a step that discards it loses
// nothing. This keeps every copy below 512 characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace ms {

// The longest text that can still be part of a result.
inline constexpr std::size_t MaxTextLength = 511;

// Offsets are kept in 32 bits; an arena only ever holds the texts still in
// use (a few per nesting level, each at most MaxTextLength long), far below
// this bound, which only guards the arithmetic.
inline constexpr std::size_t MaxArenaSize = std::numeric_limits<std::uint32_t>::max();

// Eight bytes, so that a step returns it in one register.
struct CText {
    enum class Kind : std::uint8_t { Missing, Overlong, Present };

    std::uint32_t m_nOffset = 0; // into the arena that built it
    std::uint16_t m_nLength = 0;
    Kind m_nKind = Kind::Missing;

    bool HasResult() const { return m_nKind != Kind::Missing; }
    bool IsPresent() const { return m_nKind == Kind::Present; }
    bool IsOverlong() const { return m_nKind == Kind::Overlong; }
    // Overlong texts count as longer than any stored one.
    bool IsLongerThan(std::size_t length) const {
        return IsOverlong() || (IsPresent() && m_nLength > length);
    }

    static CText Missing() { return {}; }
    static CText Overlong() { return {0, 0, Kind::Overlong}; }
};
static_assert(sizeof(CText) == 8 && MaxTextLength <= UINT16_MAX);

// The first InlineSize characters live in the arena itself, so that a usual
// decoding allocates nothing; a larger arena moves to the heap.
class CTextArena {
public:
    static constexpr std::size_t InlineSize = 1024;

    CTextArena() = default;
    // The data pointer points into the arena itself.
    CTextArena(const CTextArena&) = delete;
    CTextArena& operator=(const CTextArena&) = delete;

    // The end of the texts built so far: where the next text begins.
    std::size_t Top() const { return m_nTop; }
    // Forgets every text that begins at `mark` or above.
    void Release(std::size_t mark) {
        if (mark < m_nTop)
            m_nTop = mark;
    }

    // The pieces one after another; no result when one of them has none,
    // overlong when one is overlong or the whole is too long. A piece is a
    // text of this arena or a fixed text (a literal, a string_view).
    template <typename... Pieces> CText Join(const Pieces&... pieces) {
        CText text = Empty();
        AppendAtTop(text, pieces...);
        return text;
    }
    // An empty text at the top, to be extended by Append.
    CText Empty() const { return {static_cast<std::uint32_t>(m_nTop), 0, CText::Kind::Present}; }
    // Joins the pieces to `text`, in place when `text` is the last text built
    // (or has no characters); the pieces of this arena lie below the top.
    template <typename... Pieces> void Append(CText& text, const Pieces&... pieces) {
        if (text.m_nLength > 0 && text.m_nOffset + text.m_nLength != m_nTop) {
            // Not the last text built: extend a copy instead.
            CText copy = Empty();
            AppendAtTop(copy, text, pieces...);
            text = copy;
            return;
        }
        AppendAtTop(text, pieces...);
    }
    // `text` joined with `next`; without a copy when `next` follows `text`
    // directly, as a step's result follows the text built before the step.
    CText Adjoin(CText text, CText next);
    // Moves `text` down to `mark` and forgets everything above it; the
    // result of a step whose work began at `mark`.
    CText Keep(std::size_t mark, CText text) {
        if (text.IsPresent() && text.m_nOffset == mark) {
            m_nTop = mark + text.m_nLength;
            return text;
        }
        return MoveDown(mark, text);
    }
    // A copy of a text of another arena.
    CText CopyFrom(const CTextArena& other, CText text);

    std::string_view View(CText text) const {
        if (!text.IsPresent() || text.m_nLength == 0)
            return {};
        return {Data() + text.m_nOffset, text.m_nLength};
    }

private:
    // Room for `length` more characters above the top.
    void Reserve(std::size_t length) {
        if (m_nTop + length > m_nCapacity)
            Grow(m_nTop + length);
    }
    void Grow(std::size_t needed);
    CText MoveDown(std::size_t mark, CText text);
    // Append for a text that ends at the top or has no characters.
    template <typename... Pieces> void AppendAtTop(CText& text, const Pieces&... pieces);
    // Gives back the characters of `text` when it is the last one built.
    void Drop(CText text);

    // What the pieces of a join add up to.
    struct CMeasure {
        std::size_t m_nLength = 0;
        bool m_bMissing = false;
        bool m_bOverlong = false;

        void Add(CText text) {
            m_bMissing = m_bMissing || !text.HasResult();
            m_bOverlong = m_bOverlong || text.IsOverlong();
            m_nLength += text.IsPresent() ? text.m_nLength : 0;
        }
        void Add(std::string_view text) { m_nLength += text.size(); }
        template <std::size_t N> void Add(const char (&)[N]) { m_nLength += N - 1; }
    };

    // Literals copy with their length known when compiling, so that their
    // copies need no call.
    void Copy(char*& out, CText text) { Copy(out, View(text)); }
    static void Copy(char*& out, std::string_view text) {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    template <std::size_t N> static void Copy(char*& out, const char (&text)[N]) {
        std::memcpy(out, text, N - 1);
        out += N - 1;
    }

    char* Data() { return m_pData; }
    const char* Data() const { return m_pData; }

    std::array<char, InlineSize> m_szInline;
    std::unique_ptr<char[]> m_pHeap;
    char* m_pData = m_szInline.data(); // the inline room or the heap
    std::size_t m_nCapacity = InlineSize;
    std::size_t m_nTop = 0;
};

template <typename... Pieces> void CTextArena::AppendAtTop(CText& text, const Pieces&... pieces) {
    if (!text.HasResult())
        return;
    CMeasure measure;
    measure.m_bOverlong = text.IsOverlong();
    (measure.Add(pieces), ...);
    if (measure.m_bMissing) {
        Drop(text);
        text = CText::Missing();
        return;
    }
    const std::size_t length = text.m_nLength + measure.m_nLength;
    if (measure.m_bOverlong || length > MaxTextLength ||
        m_nTop + measure.m_nLength > MaxArenaSize) {
        Drop(text);
        text = CText::Overlong();
        return;
    }
    Reserve(measure.m_nLength);
    // The pieces of this arena lie below the top, so they never overlap the
    // place they are copied to.
    char* out = Data() + m_nTop;
    (Copy(out, pieces), ...);
    if (text.m_nLength == 0)
        text.m_nOffset = static_cast<std::uint32_t>(m_nTop);
    m_nTop += measure.m_nLength;
    text.m_nLength = static_cast<std::uint16_t>(length);
}

} // namespace ms
