// Name fragments, template names with their arguments, qualified names,
// encoded numbers and string literals.
#include "unmangle/ms/MsDecoder.h"

#include "unmangle/common/MsLiteralBytes.h"
#include "unmangle/common/MsNumbers.h"
#include "unmangle/ms/MsNumberArgument.h"
#include "unmangle/ms/MsTables.h"

#include "settings/BuildSettings.h"

namespace ms {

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
    return ReadPlainFragment(Position());
}

// The input from `start` up to the next "@" from the position on, which is
// consumed; no result, and the position stays, when there is no "@".
CText CMsDecoder::ReadPlainFragment(std::size_t start) {
    const std::size_t at = FindAt(Position());
    if (at == std::string_view::npos)
        return CText::Missing();
    const CText fragment = Join(m_input.Input().substr(start, at - start));
    RememberFragment(m_lists.m_names, fragment, start);
    MoveTo(at + 1);
    return fragment;
}

CText CMsDecoder::ReadTemplateName() {
    const unmangle::CNestingGuard nesting(m_nNesting);
    if (nesting.Passed())
        return Fail();
    const std::size_t mark = Mark();
    const std::size_t start = Position();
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
            MoveTo(Position() - 1);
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
    if (!m_input.Remains(digits))
        return Fail();
    const CNumberArgumentText number(m_input.Input().substr(Position(), digits));
    m_input.Skip(digits);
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

// Numbers are unsigned and 32 bits wide.
std::uint32_t CMsDecoder::ReadNumber() {
    const unmangle::CEncodedNumber number =
        unmangle::ReadEncodedNumber(m_input, unmangle::OlderNumbers);
    return static_cast<std::uint32_t>(number.m_nMagnitude);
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
        const std::optional<char> byte = unmangle::ReadEscapedByte(m_input);
        if (!byte)
            return Keep(mark, CText::Missing());
        // A zero byte ("?$AA") shows nothing.
        if (*byte != '\0')
            m_text.Append(text, std::string_view(&*byte, 1));
    }
}

} // namespace ms
