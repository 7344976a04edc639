// The position of a decoding in the name it reads. The position never moves
// past the end of the name; at the end every look sees "\0", which no table
// of the schemes takes, so a rule that reads on there fails by itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace unmangle {

class CInputCursor {
public:
    CInputCursor() = default;
    explicit CInputCursor(std::string_view input) : m_strInput(input) {}

    std::string_view Input() const { return m_strInput; }
    std::size_t Position() const { return m_nPos; }
    // Moves to `position`, or to the end when that lies beyond it.
    void MoveTo(std::size_t position) {
        m_nPos = position < m_strInput.size() ? position : m_strInput.size();
    }

    bool AtEnd() const { return m_nPos >= m_strInput.size(); }
    bool Remains(std::size_t count) const { return m_strInput.size() - m_nPos >= count; }
    // The character `ahead` places on, or "\0" past the end.
    char Peek(std::size_t ahead = 0) const {
        return m_nPos + ahead < m_strInput.size() ? m_strInput[m_nPos + ahead] : '\0';
    }
    // Moves on by one, or by `count`, never past the end.
    void Skip() {
        if (m_nPos < m_strInput.size())
            ++m_nPos;
    }
    void Skip(std::size_t count) {
        m_nPos = m_strInput.size() - m_nPos > count ? m_nPos + count : m_strInput.size();
    }
    char Take() {
        const char c = Peek();
        Skip();
        return c;
    }
    // Moves past `c` when it stands at the position (never at the end).
    bool Consume(char c) {
        if (AtEnd() || m_strInput[m_nPos] != c)
            return false;
        ++m_nPos;
        return true;
    }
    bool Consume(std::string_view text) {
        if (m_strInput.size() - m_nPos < text.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (m_strInput[m_nPos + i] != text[i])
                return false;
        m_nPos += text.size();
        return true;
    }
    // The next `c` from the position on, or npos.
    std::size_t Find(char c) const { return m_strInput.find(c, m_nPos); }

private:
    std::string_view m_strInput;
    std::size_t m_nPos = 0;
};

} // namespace unmangle
