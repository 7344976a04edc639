// String literals: "??_C@_" with the width, the length, a hash and the first
// bytes of the literal.
#include "unmangle/mscurrent/MsCurrentDecoder.h"

#include "unmangle/common/MsLiteralBytes.h"

namespace mscurrent {

namespace {

// The width of the units of a "_0" literal, guessed as other tools guess
// it: a literal shorter than the 32 bytes a name shows at most by the zero
// bytes it ends with (a terminator of its width), a longer one by the share
// of zero bytes among those shown.
unsigned GuessUnitWidth(std::string_view bytes, std::int64_t length) {
    std::size_t zeros = 0;
    if (length < 32) {
        while (zeros < bytes.size() && bytes[bytes.size() - 1 - zeros] == '\0')
            ++zeros;
        if (length % 4 == 0 && zeros >= 4)
            return 4;
        return length % 2 == 0 && zeros >= 2 ? 2 : 1;
    }
    for (const char c : bytes)
        zeros += c == '\0' ? 1 : 0;
    if (length % 4 == 0 && zeros >= 2 * bytes.size() / 3)
        return 4;
    return length % 2 == 0 && zeros >= bytes.size() / 3 ? 2 : 1;
}

void AppendUnit(std::string& out, std::uint32_t unit, unsigned width) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    switch (unit) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\0':
        out += "\\0";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\'':
        out += "\\\'";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    if (unit >= 0x20 && unit < 0x7F) {
        out += static_cast<char>(unit);
        return;
    }
    // Two digits a byte, from the first byte that is not zero.
    out += "\\x";
    bool bDigits = false;
    for (int shift = static_cast<int>(width) * 8 - 8; shift >= 0; shift -= 8) {
        const unsigned byte = (unit >> shift) & 0xFF;
        if (byte == 0 && !bDigits && shift > 0)
            continue;
        bDigits = true;
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    }
}

} // namespace

NodeId CMsCurrentDecoder::ReadStringLiteral() {
    const char width = Peek();
    if (width != '0' && width != '1')
        return NoNode;
    Skip();
    std::int64_t length = 0;
    if (!ReadNumber(length) || length < 0)
        return NoNode;
    // The hash, which may be empty.
    const std::size_t hashEnd = m_input.Find('@');
    if (hashEnd == std::string_view::npos)
        return NoNode;
    m_input.MoveTo(hashEnd + 1);
    std::string bytes;
    while (!Consume('@')) {
        const char c = Peek();
        if (c == '\0' && AtEnd())
            return NoNode;
        Skip();
        if (c != '?') {
            bytes += c;
            continue;
        }
        const std::optional<char> byte = unmangle::ReadEscapedByte(m_input);
        if (!byte)
            return NoNode;
        bytes += *byte;
    }
    const bool bCut = static_cast<std::size_t>(length) > bytes.size();
    const unsigned unitWidth = width == '1' ? 2 : GuessUnitWidth(bytes, length);
    std::size_t units = bytes.size() / unitWidth;
    if (!bCut && units > 0)
        --units; // the terminating zero
    // A name can hold several literals (as template arguments): each one's
    // text is appended, and the room for all of them (at most four
    // characters per byte of the name) is made once, so that the views of
    // the earlier ones stay valid.
    const std::size_t room = 4 * m_input.Input().size();
    if (m_strLiteral.capacity() < room)
        m_strLiteral.reserve(room);
    const std::size_t start = m_strLiteral.size();
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t unit = 0;
        for (unsigned b = 0; b < unitWidth; ++b) {
            // "_1" literals are big-endian; the others little-endian.
            const auto byte = static_cast<unsigned char>(bytes[i * unitWidth + b]);
            const unsigned shift = width == '1' ? (unitWidth - 1 - b) * 8 : b * 8;
            unit |= static_cast<std::uint32_t>(byte) << shift;
        }
        AppendUnit(m_strLiteral, unit, unitWidth);
    }
    static constexpr std::string_view Prefixes[] = {"", "", "u", "", "U"};
    const NodeId literal = New(ENode::StringLiteral, width == '1' ? "L" : Prefixes[unitWidth]);
    At(literal).m_strTail = std::string_view(m_strLiteral).substr(start);
    if (bCut)
        At(literal).m_nFlags = FlagCut;
    return literal;
}

} // namespace mscurrent
