// The decoder's output area. The text is made here in full and cut to the
// caller's buffer only at the end, so that a return type moved to the front
// of a long function type is the same as with an unlimited buffer.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace borland {

class CBorlandText {
public:
    // Far more than the 62 characters of a work copy can ask for (each
    // back-reference writes at most 127 characters for two of input).
    static constexpr std::size_t Capacity = 16384;

    CBorlandText() { m_szText[0] = '\0'; }
    CBorlandText(const CBorlandText&) = delete;
    CBorlandText& operator=(const CBorlandText&) = delete;

    // Writes `text` at `pos` and a NUL after it, and moves `pos` on; false,
    // with nothing written, when the area has no room for it.
    [[nodiscard]] bool Write(std::size_t& pos, std::string_view text);
    // Copies the characters from..to of this area to `pos`, as Write.
    [[nodiscard]] bool CopyWithin(std::size_t& pos, std::size_t from, std::size_t to);
    // Ends the text at `pos`.
    void Terminate(std::size_t pos) { m_szText[pos < Capacity ? pos : Capacity] = '\0'; }

    char At(std::size_t pos) const { return pos < Capacity ? m_szText[pos] : '\0'; }
    std::string_view Between(std::size_t from, std::size_t to) const;
    // Moves the characters middle..end in front of those begin..middle.
    void MoveToFront(std::size_t begin, std::size_t middle, std::size_t end);

    // The text up to its first NUL.
    std::string_view Text() const;
    // Appends `mark` at the first NUL, as far as there is room.
    void AppendAtEnd(std::string_view mark);

private:
    std::array<char, Capacity + 1> m_szText;
};

} // namespace borland
