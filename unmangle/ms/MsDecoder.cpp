#include "unmangle/ms/MsDecoder.h"

#include "unmangle/ms/MsTables.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace ms {

CMsDecoder::CMsDecoder(std::string_view name, bool bReplayReadings)
    : m_input(name), m_nLastAt(name.rfind('@')), m_bReplayReadings(bReplayReadings) {}

CMsDecoder::CTemplateScope::CTemplateScope(CMsDecoder& decoder, std::size_t start)
    : m_decoder(decoder), m_saved(decoder.m_lists), m_nSavedTop(decoder.m_rememberedTexts.Top()),
      m_nSavedScope(decoder.m_nScope) {
    m_decoder.m_lists = {};
    m_decoder.m_nScope = start;
}

// Texts remembered inside the template lie above the saved top and go with its lists, so the
// template's own text must be remembered after this has run.
CMsDecoder::CTemplateScope::~CTemplateScope() {
    m_decoder.m_lists = m_saved;
    m_decoder.m_rememberedTexts.Release(m_nSavedTop);
    m_decoder.m_nScope = m_nSavedScope;
}

// Searching stops at once past the last "@", so that fragments that run
// into the end of the input do not scan it again and again.
std::size_t CMsDecoder::FindAt(std::size_t from) const {
    if (m_nLastAt == std::string_view::npos || from > m_nLastAt)
        return std::string_view::npos;
    const char* input = m_input.Input().data();
    const void* found = std::memchr(input + from, '@', m_nLastAt - from + 1);
    return static_cast<std::size_t>(static_cast<const char*>(found) - input);
}

CText CMsDecoder::NumberText(std::uint32_t value) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return Join(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// The text is copied because callers release m_text back to earlier marks while the list still
// needs it. A full list drops the text silently.
void CMsDecoder::Remember(CRememberedList& list, CText text) {
    if (text.HasResult() && !list.IsFull())
        list.Append({m_rememberedTexts.CopyFrom(m_text, text)});
}

void CMsDecoder::RememberFragment(CRememberedList& list, CText fragment, std::size_t start) {
    if (!fragment.IsPresent() || start > std::numeric_limits<std::uint32_t>::max()) {
        Remember(list, fragment);
        return;
    }
    // The offset is a place in the input, not in an arena; the flag tells Recall which.
    if (!list.IsFull())
        list.Append(
            {{static_cast<std::uint32_t>(start), fragment.m_nLength, CText::Kind::Present}, true});
}

CText CMsDecoder::Recall(const CRememberedList& list, std::size_t index) {
    const CRememberedText entry = list.At(index);
    if (entry.m_bInInput)
        return Join(m_input.Input().substr(entry.m_text.m_nOffset, entry.m_text.m_nLength));
    return m_text.CopyFrom(m_rememberedTexts, entry.m_text);
}

std::string CMsDecoder::Decode() {
    if (!m_input.Input().starts_with('?'))
        return {};
    MoveTo(1);
    SpecialName special = SpecialName::None;
    CText name;
    if (Peek() == '?') {
        name = ReadOperatorName(special);
    } else {
        name = ReadNameFragment();
        if (!name.HasResult())
            Fail();
    }
    if (m_bFailed)
        return {};
    name = ReadScopes(name, special);
    if (m_bFailed)
        return {};
    Skip();

    std::string_view prefix;
    const CText declaration = ReadDeclaration(name, prefix);
    if (m_bFailed || !declaration.IsPresent())
        return {};
    // The access prefix, "operator " for a conversion, and the declaration.
    const std::string_view conversion = special == SpecialName::Conversion ? "operator " : "";
    const std::string_view text = m_text.View(declaration);
    const std::size_t length = prefix.size() + conversion.size() + text.size();
    if (length > MaxTextLength)
        return {};
    std::string result;
    result.reserve(length);
    result.append(prefix).append(conversion).append(text);
    return result;
}

// "??" and an operator code: a constructor or destructor (whose name comes
// from the first scope), or a row of the operator table.
CText CMsDecoder::ReadOperatorName(SpecialName& special) {
    Skip();
    char code = Take();
    std::size_t row = 0;
    if (code == '_') {
        row = UnderscoreRowBase;
        code = Take();
    }
    const std::size_t index = unmangle::OperatorCodeIndex(code);
    if (index == unmangle::OperatorCodesPerLevel)
        return Fail();

    const COperatorRow& entry = OperatorRow(row + index);
    switch (entry.kind) {
    case OperatorKind::Constructor:
        special = SpecialName::Constructor;
        return CText::Missing();
    case OperatorKind::Destructor:
        special = SpecialName::Destructor;
        return CText::Missing();
    case OperatorKind::Operator:
        return Join("operator ", entry.text);
    case OperatorKind::Conversion:
        special = SpecialName::Conversion;
        return Join("");
    case OperatorKind::Special:
        return Join(entry.text);
    default:
        return Fail();
    }
}

// The scopes follow the name innermost first and are printed outermost
// first; the first one also names a constructor or destructor.
CText CMsDecoder::ReadScopes(CText name, SpecialName& special) {
    const std::size_t mark = Mark();
    while (Peek() != '@') {
        const CText scope = ReadNameFragment();
        // Input that ends before the closing "@" also fails here, so Decode can count on standing
        // on that "@" afterwards.
        if (!scope.HasResult())
            return Fail();
        if (special == SpecialName::Constructor)
            name = scope;
        else if (special == SpecialName::Destructor)
            name = Join("~", scope);
        if (special == SpecialName::Constructor || special == SpecialName::Destructor)
            special = SpecialName::None;
        name = Keep(mark, Join(scope, "::", name));
    }
    return name;
}

} // namespace ms
