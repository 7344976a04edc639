// Name fragments, template names with their arguments, qualified names,
// encoded numbers and string literals.
#include "unmangle/ms/MsDecoder.h"

#include "unmangle/ms/MsNumberArgument.h"
#include "unmangle/ms/MsTables.h"

#include "build/BuildSettings.h"

namespace ms {
namespace {

bool IsHexLetter(char c) {
    return c >= 'A' && c <= 'P';
}

} // namespace

CText CMsDecoder::ReadNameFragment() {
    Step();
    if (m_bFailed)
        return CText::Missing();
    const char c = Peek();
    if (IsDigit(c)) {
        const auto index = static_cast<std::size_t>(c - '0');
        if (index >= m_lists.m_names.Count())
            return CText::Missing();
        Skip();
        return Recall(m_lists.m_names, index);
    }
    if (c == '$')
        return ReadTemplateName();
    return ReadPlainFragment(m_nPos);
}

// The input from `start` up to the next "@" from the position on, which is
// consumed; no result, and the position stays, when there is no "@".
CText CMsDecoder::ReadPlainFragment(std::size_t start) {
    const std::size_t at = FindAt(m_nPos);
    if (at == std::string_view::npos)
        return CText::Missing();
    const CText fragment = Join(m_strInput.substr(start, at - start));
    RememberFragment(m_lists.m_names, fragment, start);
    m_nPos = at + 1;
    return fragment;
}

CText CMsDecoder::ReadTemplateName() {
    const CNestingGuard nesting(*this);
    if (nesting.Passed())
        return Fail();
    const std::size_t mark = Mark();
    const std::size_t start = m_nPos;
    // Read with lists of its own, a template name depends on nothing around
    // it: its key is the state it starts from, in its own scope.
    const CReadingKey key{start, start, m_nNesting, 0, 0};
    const CText text = ReadReplayed(key, [&] {
        const CTemplateScope scope(*this, start);
        Skip();
        CText inner = ReadNameFragment();
        m_text.Append(inner, "<");
        inner = ReadTemplateArguments(inner);
        m_text.Append(inner, ">");
        return Keep(mark, inner);
    });
    if (m_bFailed)
        return CText::Missing();
    // A template without text stands for its raw input from the "$" on.
    if (!text.HasResult())
        return ReadPlainFragment(start);
    Remember(m_lists.m_names, text);
    Skip();
    return text;
}

// Reads arguments until a letter that is not one ends the list; the
// position is then on the "@" that ended it, or after the other letter.
CText CMsDecoder::ReadTemplateArguments(CText text) {
    const std::size_t mark = Mark();
    for (bool first = true; !m_bFailed; first = false) {
        const char kind = Take();
        if (kind == '@') {
            --m_nPos;
            break;
        }
        // Any other letter, or the end of the input, ends the list.
        if (kind == '\0' || std::string_view("FDLIRST").find(kind) == std::string_view::npos)
            break;
        const CText argument = ReadTemplateArgument(kind);
        text = Keep(mark, Join(text, first ? "" : ",", argument));
    }
    return text;
}

CText CMsDecoder::ReadTemplateArgument(char kind) {
    Step();
    const std::size_t mark = Mark();
    switch (kind) {
    case 'F':
        return ReadNumberArgument(SingleDigits);
    case 'D':
        return ReadNumberArgument(DoubleDigits);
    case 'L':
        return ReadNumberArgument(static_cast<std::size_t>(settings::LongDoubleArgumentDigits));
    case 'I':
        return NumberText(ReadNumber());
    case 'R':
        return ReadNameFragment();
    case 'S':
        return Keep(mark, Join("\"", ReadStringLiteral(), "\""));
    default:
        return ReadArgument();
    }
}

CText CMsDecoder::ReadNumberArgument(std::size_t digits) {
    if (!Remains(digits))
        return Fail();
    const CNumberArgumentText number(m_strInput.substr(m_nPos, digits));
    m_nPos += digits;
    return Join(number.View());
}

// Fragments in reading order up to "@", joined with "::".
CText CMsDecoder::ReadQualifiedName() {
    if (Peek() == '@') {
        Skip();
        return CText::Missing();
    }
    const std::size_t mark = Mark();
    CText text;
    for (bool first = true; !m_bFailed; first = false) {
        if (AtEnd())
            return Keep(mark, CText::Missing());
        if (!first)
            m_text.Append(text, "::");
        const CText fragment = ReadNameFragment();
        if (!fragment.HasResult())
            return Fail();
        text = first ? fragment : Keep(mark, m_text.Adjoin(text, fragment));
        if (Peek() == '@') {
            Skip();
            return text;
        }
    }
    return CText::Missing();
}

std::uint32_t CMsDecoder::ReadNumber() {
    if (AtEnd())
        return 0;
    const char first = Peek();
    if (IsDigit(first)) {
        Skip();
        return static_cast<std::uint32_t>(first - '0') + 1;
    }
    std::uint32_t value = 0;
    while (IsHexLetter(Peek())) {
        value = value * std::uint32_t{16} + static_cast<std::uint32_t>(Peek() - 'A');
        Skip();
    }
    // The character that ends the run ("@" in well-formed input) goes with it.
    Skip();
    return value;
}

CText CMsDecoder::ReadStringLiteral() {
    const std::size_t mark = Mark();
    CText text = m_text.Empty();
    for (;;) {
        const char c = Take();
        if (c == '@')
            return text;
        if (IsLetterOrDigit(c)) {
            m_text.Append(text, std::string_view(&c, 1));
            continue;
        }
        if (c != '?')
            return Keep(mark, CText::Missing());
        const char escaped = Take();
        char byte = '\0';
        if (escaped == '$') {
            const char high = Take();
            if (!IsHexLetter(high))
                return Keep(mark, CText::Missing());
            const char low = Take();
            if (!IsHexLetter(low))
                return Keep(mark, CText::Missing());
            byte = static_cast<char>((high - 'A') * 16 + (low - 'A'));
        } else if (IsDigit(escaped)) {
            byte = LiteralCharacter(escaped);
        } else if (IsLetter(escaped)) {
            byte = static_cast<char>(static_cast<unsigned char>(escaped) + 0x80u);
        } else {
            return Keep(mark, CText::Missing());
        }
        if (byte != '\0')
            m_text.Append(text, std::string_view(&byte, 1));
    }
}

} // namespace ms
