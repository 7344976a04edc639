// Classification: the work copy, case folding, the separators and the kind.
#include "unmangle/borland/BorlandChars.h"
#include "unmangle/borland/BorlandDecoder.h"
#include "unmangle/borland/BorlandUnmangler.h"

namespace borland {

CBorlandDecoder::CBorlandDecoder(const char* name, int flags, unsigned maxNesting)
    : m_pszName(name), m_nFlags(flags), m_nMaxNesting(maxNesting) {
    MakeWorkCopy(name);
    FoldCase();
}

void CBorlandDecoder::MakeWorkCopy(const char* name) {
    // The array starts zeroed and has one place more than WorkChars, so the copy stays NUL-ended
    // even when a longer name is cut at 62 characters.
    for (std::size_t i = 0; i < WorkChars && name[i] != '\0'; ++i)
        m_szWork[i] = name[i];
}

void CBorlandDecoder::FoldCase() {
    // A name written in capitals only (some linkers upper-case names) is
    // decoded as if written in small letters.
    for (std::size_t i = 1; m_szWork[i] != '\0'; ++i)
        if (IsLower(m_szWork[i]))
            return;
    for (char& c : m_szWork)
        c = ToLower(c);
}

bool CBorlandDecoder::BeginsWith(std::size_t pos, std::string_view text) const {
    // At() gives NUL past the end, so a `text` longer than what is left simply does not match.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (At(pos + i) != text[i])
            return false;
    return true;
}

std::size_t CBorlandDecoder::TextEnd(std::size_t pos) const {
    while (At(pos) != '\0')
        ++pos;
    return pos;
}

std::string_view CBorlandDecoder::WorkText(std::size_t pos) const {
    if (pos >= m_szWork.size())
        return {};
    return {m_szWork.data() + pos, TextEnd(pos) - pos};
}

std::size_t CBorlandDecoder::SkipOperatorPrefix(std::size_t pos) const {
    // "$b" and "$o" begin operator member texts: the "$" there and the
    // operator's first character are no separator.
    if (!BeginsWith(pos, "$b") && !BeginsWith(pos, "$o"))
        return pos;
    // In "$badd" this passes "$ba" and the search goes on at "dd"; the check for NUL keeps a
    // cut-off prefix from running past the end.
    for (int i = 0; i < 3 && At(pos) != '\0'; ++i)
        ++pos;
    return pos;
}

std::size_t CBorlandDecoder::FindSeparator(std::size_t pos) const {
    while (At(pos) != '\0' && At(pos) != '@' && At(pos) != '$')
        pos = At(pos) == '%' ? SkipTemplateName(pos) : pos + 1;
    return pos;
}

Classification CBorlandDecoder::Classify() {
    // The search starts at 1 because position 0 holds the leading "@", which would itself count as
    // a separator.
    const std::size_t separator = FindSeparator(SkipOperatorPrefix(1));
    switch (At(separator)) {
    case '@':
        return ClassifyScoped(separator);
    case '$':
        return ClassifyUnscoped(separator);
    default:
        return m_pszName[1] == '%' ? Classification::TemplateAlone : Classification::CopyName;
    }
}

Classification CBorlandDecoder::ClassifyScoped(std::size_t firstSeparator) {
    // The last "@" before the first "$" ends the scope; template names are
    // passed over whole, as their arguments may hold both characters.
    std::size_t split = firstSeparator;
    std::size_t pos = firstSeparator + 1;
    while (At(pos) != '\0' && At(pos) != '$') {
        if (At(pos) == '%') {
            pos = SkipTemplateName(pos);
            continue;
        }
        if (At(pos) == '@')
            split = pos;
        ++pos;
    }
    // Cutting here makes two NUL-ended texts of one copy. "@Foo@Bar@baz$qv" has its first
    // separator at 4 and its split at 8: the scope is "Foo@Bar" from 1, the member starts at 9.
    m_szWork[split] = '\0';
    m_bHasScope = true;
    m_nScopePos = 1;
    m_nMemberPos = split + 1;
    // Digits straight after the split are passed over and do not become part of the member text.
    while (IsDigit(At(m_nMemberPos)))
        ++m_nMemberPos;

    std::size_t dollar = SkipOperatorPrefix(m_nMemberPos);
    while (At(dollar) != '\0' && At(dollar) != '$')
        ++dollar;
    if (At(dollar) == '\0') {
        m_nKind = PlainName;
        // With no "$" there is no signature, so the read position rests on the closing NUL.
        m_nReadPos = dollar;
        return Classification::Named;
    }
    ClassifyMember(dollar);
    return Classification::Named;
}

Classification CBorlandDecoder::ClassifyUnscoped(std::size_t dollar) {
    m_nMemberPos = 1;
    // A "$" at 1 that begins no operator prefix leaves no member text before it; only "$vc1$", at
    // 1 to 5, is accepted, and reading goes on at 6.
    if (dollar == 1) {
        if (!BeginsWith(1, "$vc1$"))
            return Classification::CopyName;
        m_nKind = ThunkName;
        m_nReadPos = 6;
        return Classification::Named;
    }
    ClassifyMember(dollar);
    return Classification::Named;
}

void CBorlandDecoder::ClassifyMember(std::size_t dollar) {
    // The cut must come before WorkText(), which reads up to the next NUL: "$bctr$qv" then gives
    // the member "$bctr" and a signature starting at "q".
    m_szWork[dollar] = '\0';
    m_nReadPos = dollar + 1;
    const std::string_view member = WorkText(m_nMemberPos);
    if (member.starts_with("$b")) {
        const std::string_view rest = member.substr(2);
        m_nKind = rest == "ctr" ? ConstructorName : rest == "dtr" ? DestructorName : OperatorName;
    } else if (member.size() >= 2 && member[0] == '$') {
        // Only "$o" texts arrive here: SkipOperatorPrefix() steps over the first "$" of "$b" and
        // "$o" alone, and any other leading "$" has been cut to an empty member.
        m_nKind = ConversionName;
    } else {
        m_nKind = FunctionName;
    }
}

} // namespace borland
