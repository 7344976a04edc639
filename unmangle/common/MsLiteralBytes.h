// The escaped bytes of the Microsoft schemes' string literals, which both
// dialects write alike: after a "?", a "$" and two hexadecimal digits (the
// high half first), a digit for a punctuation character, or a letter for
// its byte plus 0x80. What may stand unescaped, and what a literal shows,
// differs between the dialects and is theirs.
#pragma once

#include "platform/CharClass.h"
#include "unmangle/common/InputCursor.h"
#include "unmangle/common/MsNumbers.h"

#include <optional>
#include <string_view>

namespace unmangle {

// The characters that "?0" to "?9" stand for.
inline constexpr std::string_view LiteralPunctuation = ",/\\:. \n\t'-";

// Reads the escape after its "?"; no byte when it is none. The cursor moves
// past each character it looks at, up to the one that is wrong.
inline std::optional<char> ReadEscapedByte(CInputCursor& input) {
    const char escaped = input.Take();
    if (escaped == '$') {
        const char high = input.Take();
        if (!IsHexLetter(high))
            return std::nullopt;
        const char low = input.Take();
        if (!IsHexLetter(low))
            return std::nullopt;
        return static_cast<char>(HexLetterValue(high) * 16 + HexLetterValue(low));
    }
    if (charclass::IsDigit(escaped))
        return LiteralPunctuation[static_cast<std::size_t>(escaped - '0')];
    if (charclass::IsLetter(escaped))
        return static_cast<char>(static_cast<unsigned char>(escaped) + 0x80u);
    return std::nullopt;
}

} // namespace unmangle
