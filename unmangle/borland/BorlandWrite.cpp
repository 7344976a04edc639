// Writing of a classified name: scope, member by kind, signature.
#include "unmangle/borland/BorlandDecoder.h"
#include "unmangle/borland/BorlandOperators.h"
#include "unmangle/borland/BorlandUnmangler.h"

namespace borland {

namespace {
// DecodeBorlandName ignores the result of both writers, so this mark is the only sign in the text
// that it was cut short.
constexpr std::string_view FailureMark = "...";
} // namespace

bool CBorlandDecoder::WriteTemplateAlone() {
    std::size_t w = 0;
    if (WriteQualifiedName(w, 1) >= 0)
        return true;
    m_text.AppendAtEnd(FailureMark);
    return false;
}

// The parts share one write position and must run in this order, because a constructor's name is
// copied from the scope already written. The first failure stops the rest, and the partial text
// stays in front of the mark.
bool CBorlandDecoder::WriteName() {
    m_store.Reset();
    std::size_t w = 0;
    const bool ok =
        WriteScope(w) && WriteMember(w) && ((m_nFlags & WithSignature) == 0 || WriteSignature(w));
    if (!ok)
        m_text.AppendAtEnd(FailureMark);
    return ok;
}

bool CBorlandDecoder::WriteScope(std::size_t& w) {
    if (!m_bHasScope || (m_nFlags & WithoutScope) != 0)
        return true;
    const int length = WriteQualifiedName(w, m_nScopePos);
    if (length < 0)
        return false;
    m_bScopeWritten = true;
    // The length was measured before the "::" goes out, so it covers the scope alone, which starts
    // at index 0 of the text.
    m_nScopeLength = static_cast<std::size_t>(length);
    return Write(w, "::");
}

bool CBorlandDecoder::WriteMember(std::size_t& w) {
    switch (m_nKind) {
    case ConstructorName:
        return WriteClassName(w);
    case DestructorName:
        return Write(w, "~") && WriteClassName(w);
    case OperatorName:
        return Write(w, "operator ") && WriteOperator(w);
    case ConversionName: {
        std::size_t target = m_nMemberPos + 2;
        return Write(w, "operator ") && DecodeType(target, w, PointerText{});
    }
    case ThunkName:
        return WriteThunk(w);
    default:
        return Write(w, WorkText(m_nMemberPos));
    }
}

// For "ns::vector<ns::Foo>" the "::" at index 2 sets the start to 4, and the one at 13 is passed
// over because the depth is 1. With no "::" outside brackets the class starts at 0.
std::size_t CBorlandDecoder::ClassNameStart() const {
    // The class is what follows the written scope's last "::"; a "::" within
    // template arguments ("vector<ns::Foo>") belongs to an argument.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < m_nScopeLength; ++i) {
        const char c = m_text.At(i);
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == ':' && depth == 0 && i + 1 < m_nScopeLength && m_text.At(i + 1) == ':')
            start = i + 2;
    }
    return start;
}

bool CBorlandDecoder::WriteClassName(std::size_t& w) {
    if (m_bScopeWritten)
        return m_text.CopyWithin(w, ClassNameStart(), m_nScopeLength);
    if (!m_bHasScope)
        return false; // a constructor or destructor with no class
    // Reached only when WithoutScope kept the scope from being written: there is no text to copy,
    // so the scope is decoded here.
    return WriteQualifiedName(w, m_nScopePos) >= 0;
}

bool CBorlandDecoder::WriteOperator(std::size_t& w) {
    const std::optional<std::string_view> symbol = FindOperatorSymbol(WorkText(m_nMemberPos + 2));
    return symbol.has_value() && Write(w, *symbol);
}

bool CBorlandDecoder::WriteThunk(std::size_t& w) {
    // Three fields, each up to a "$"; one not closed runs to the end. The
    // signature is read from the first field on, as the read position stays.
    std::size_t field = m_nReadPos;
    if (!Write(w, "__vc1$thunk__["))
        return false;
    // "a$b$c$" gives "[a,b,c]"; in "a$b" the third field starts on the NUL and is empty, giving
    // "[a,b,]".
    for (std::string_view after : {",", ",", "]"}) {
        std::size_t end = field;
        while (At(end) != '\0' && At(end) != '$')
            ++end;
        if (!Write(w, std::string_view(m_szWork.data() + field, end - field)) || !Write(w, after))
            return false;
        field = At(end) == '$' ? end + 1 : end;
    }
    return true;
}

// Only sets the flags, so the caller must clear them first. Order and repeats do not matter: "wxq"
// sets both and returns the position of the "q".
std::size_t CBorlandDecoder::ReadQualifierLetters(std::size_t pos, bool& isConst,
                                                  bool& isVolatile) const {
    for (;; ++pos) {
        if (At(pos) == 'x')
            isConst = true;
        else if (At(pos) == 'w')
            isVolatile = true;
        else
            return pos;
    }
}

bool CBorlandDecoder::WriteQualifiers(std::size_t& w, bool isConst, bool isVolatile) {
    return (!isConst || Write(w, " const")) && (!isVolatile || Write(w, " volatile"));
}

// The qualifier letters stand before the "q" but are written after the parameters, so flags hold
// them until then. Without a "q" only the qualifiers are written.
bool CBorlandDecoder::WriteSignature(std::size_t& w) {
    bool isConst = false;
    bool isVolatile = false;
    std::size_t r = ReadQualifierLetters(m_nReadPos, isConst, isVolatile);
    if (At(r) == 'q') {
        ++r;
        if (!WriteParameterList(r, w))
            return false;
    }
    return WriteQualifiers(w, isConst, isVolatile);
}

} // namespace borland
