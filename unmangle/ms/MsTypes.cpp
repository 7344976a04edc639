// Types, modifiers and calling conventions. A type is read around a
// declarator (the name being declared, an empty text, or a declarator built
// so far) and returns the whole text with its own words wrapped around it.
#include "unmangle/ms/MsDecoder.h"

#include "unmangle/ms/MsTables.h"

#include <array>
#include <charconv>

namespace ms {
namespace {

bool IsFunctionPointerModifier(char c) {
    return c >= '6' && c <= '9';
}

} // namespace

CText CMsDecoder::ReadType(CText declarator) {
    Step();
    if (m_bFailed)
        return CText::Missing();
    const unmangle::CNestingGuard nesting(m_nNesting);
    if (nesting.Passed())
        return Fail();
    const std::size_t mark = Mark();
    const char kind = Take();
    switch (kind) {
    case '?': {
        CText modified = ReadModifiers();
        m_text.Append(modified, declarator);
        return Keep(mark, ReadType(modified));
    }
    case 'A':
    case 'B':
        return ReadReference(kind, declarator);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return ReadPointer(kind, declarator);
    case 'T':
    case 'U':
    case 'V':
    case 'W':
        return ReadNamedType(kind, declarator);
    case 'X':
        return Join("void ", declarator);
    case 'Y':
        return ReadArray(declarator);
    default: {
        const std::string_view basic = BasicTypeName(kind);
        return basic.empty() ? CText::Missing() : Join(basic, declarator);
    }
    }
}

// "A const &", "int &volatile ".
CText CMsDecoder::ReadReference(char kind, CText declarator) {
    const std::size_t mark = Mark();
    const CText modifiers = ReadModifiers();
    CText type = ReadType(m_text.Empty());
    m_text.Append(type, modifiers, kind == 'B' ? "&volatile " : "&", declarator);
    return Keep(mark, type);
}

// "char *", "char *const ", "char const *"; a pointer to function is all in
// its modifier.
CText CMsDecoder::ReadPointer(char kind, CText declarator) {
    const std::size_t mark = Mark();
    const bool toFunction = IsFunctionPointerModifier(Peek());
    CText modifiers = ReadModifiers();
    // "P" to "S": plain, const, volatile, const volatile; a pointer to
    // function has its "*" in the modifier already.
    static constexpr std::array<std::string_view, 4> Pointers = {"*", "*const ", "*volatile ",
                                                                 "*const volatile "};
    std::string_view words = Pointers[static_cast<std::size_t>(kind - 'P')];
    if (toFunction)
        words.remove_prefix(1);
    CText pointer = modifiers;
    m_text.Append(pointer, words, declarator);
    if (toFunction)
        return Keep(mark, pointer);
    return Keep(mark, ReadType(pointer));
}

// Named types print without a keyword; "W" has one more letter to skip.
CText CMsDecoder::ReadNamedType(char kind, CText declarator) {
    if (kind == 'W')
        Skip();
    const std::size_t mark = Mark();
    CText name = ReadQualifiedName();
    m_text.Append(name, " ", declarator);
    return Keep(mark, name);
}

// "int x[3][4]"; a declarator with a space in it is put in parentheses.
CText CMsDecoder::ReadArray(CText declarator) {
    const std::size_t mark = Mark();
    const std::uint32_t count = ReadNumber();
    CText dimensions = m_text.Empty();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (AtEnd())
            return Keep(mark, Fail());
        std::array<char, 16> text{'['};
        char* end = std::to_chars(text.data() + 1, text.data() + text.size() - 1, ReadNumber()).ptr;
        *end++ = ']';
        m_text.Append(dimensions,
                      std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
    }
    if (declarator.IsPresent() && m_text.View(declarator).find(' ') != std::string_view::npos)
        declarator = Join("(", declarator, ")");
    return Keep(mark, Join(ReadType(declarator), dimensions));
}

CText CMsDecoder::ReadModifiers() {
    Step();
    if (m_bFailed)
        return CText::Missing();
    if (IsFunctionPointerModifier(Peek()))
        return ReadFunctionPointerModifier();
    const char letter = Take();
    if (!IsUpper(letter) && !IsDigit(letter))
        return CText::Missing();
    const unsigned code = ModifierCode(letter);
    if (IsPlainBasedModifier(code))
        return CText::Missing();
    const std::string_view words = ModifierWords(code);
    if ((code & ModifierMember) == 0)
        return Join(words);
    const std::size_t mark = Mark();
    CText modifiers = ReadQualifiedName();
    m_text.Append(modifiers, "::", words);
    return Keep(mark, modifiers);
}

// A pointer-to-function modifier reads the same whatever it modifies.
CText CMsDecoder::ReadFunctionPointerModifier() {
    const CReadingKey key{Position(), m_nScope, m_nNesting, m_lists.m_names.Count(),
                          m_lists.m_types.Count()};
    return ReadReplayed(key, [this] { return ReadFunctionPointer(Take()); });
}

// "6" and "7" point to functions near or far, "8" and "9" to member
// functions of a class: "void cdecl (far *)()", "void cdecl (A::*)()".
CText CMsDecoder::ReadFunctionPointer(char kind) {
    const std::size_t mark = Mark();
    CText base;
    if (kind == '6') {
        base = Join("*");
    } else if (kind == '7') {
        base = Join("far *");
    } else {
        base = ReadQualifiedName();
        m_text.Append(base, "::*");
    }
    const CText callee = Keep(mark, Join("(", base, ")"));
    return Keep(mark, ReadFunctionType(callee, nullptr));
}

// "A" to "L"; the other letters, "M" to "P" among them, have no convention.
CText CMsDecoder::ReadCallingConvention() {
    const std::string_view name = CallingConventionName(Take());
    return name.empty() ? CText::Missing() : Join(name);
}

} // namespace ms
