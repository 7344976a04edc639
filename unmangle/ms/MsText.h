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
#include <initializer_list>
#include <memory>
#include <string_view>

namespace ms {

// The longest text that can still be part of a result.
inline constexpr std::size_t MaxTextLength = 511;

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

// One piece of a joined text: a fixed text, or a text of the same arena.
class CPiece {
public:
    CPiece(std::string_view text) : m_strFixed(text), m_bFixed(true) {}
    CPiece(const char* text) : m_strFixed(text), m_bFixed(true) {}
    CPiece(CText text) : m_text(text) {}

private:
    friend class CTextArena;
    std::string_view m_strFixed;
    CText m_text;
    bool m_bFixed = false;
};

// The first InlineSize characters live in the arena itself, so that a usual
// decoding allocates nothing; a larger arena moves to the heap.
class CTextArena {
public:
    static constexpr std::size_t InlineSize = 1024;

    CTextArena() = default;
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
    // overlong when one is overlong or the whole is too long.
    CText Join(std::initializer_list<CPiece> pieces);
    // An empty text at the top, to be extended by Append.
    CText Empty() const;
    // Joins the pieces to `text` in place; `text` must end at the top (or
    // have no characters), the pieces must lie below the top.
    void Append(CText& text, std::initializer_list<CPiece> pieces);
    // `text` joined with `next`; without a copy when `next` follows `text`
    // directly, as a step's result follows the text built before the step.
    CText Adjoin(CText text, CText next);
    // Moves `text` down to `mark` and forgets everything above it; the
    // result of a step whose work began at `mark`.
    CText Keep(std::size_t mark, CText text);
    // A copy of a text of another arena.
    CText CopyFrom(const CTextArena& other, CText text);

    std::string_view View(CText text) const;

private:
    // Room for `length` more characters above the top.
    void Reserve(std::size_t length) {
        if (m_nTop + length > m_nCapacity)
            Grow(m_nTop + length);
    }
    void Grow(std::size_t needed);
    // Gives back the characters of `text` when it is the last one built.
    void Drop(CText text);

    char* Data() { return m_pHeap ? m_pHeap.get() : m_szInline.data(); }
    const char* Data() const { return m_pHeap ? m_pHeap.get() : m_szInline.data(); }

    std::array<char, InlineSize> m_szInline;
    std::unique_ptr<char[]> m_pHeap;
    std::size_t m_nCapacity = InlineSize;
    std::size_t m_nTop = 0;
};

} // namespace ms
