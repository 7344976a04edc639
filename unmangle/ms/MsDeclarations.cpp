// What follows the qualified name: the access and kind letter, data, virtual
// tables, functions and their argument lists.
#include "unmangle/ms/MsDecoder.h"

#include "unmangle/ms/MsTables.h"

namespace ms {

CText CMsDecoder::ReadDeclaration(CText name, std::string_view& prefix) {
    char letter = Take();
    prefix = AccessPrefix(letter);
    DeclarationKind kind = DeclarationKindOf(letter);
    while (kind == DeclarationKind::Skip) {
        letter = Take();
        kind = DeclarationKindOf(letter);
    }
    const std::size_t mark = Mark();
    switch (kind) {
    case DeclarationKind::Data:
        return ReadData(name);
    case DeclarationKind::VirtualTable:
        return ReadVirtualTable(name);
    case DeclarationKind::Member: {
        const CText qualifier = ReadModifiers();
        return Keep(mark, ReadFunctionType(name, &qualifier));
    }
    case DeclarationKind::Static:
        return ReadFunctionType(name, nullptr);
    case DeclarationKind::FarFunction:
        return Keep(mark, ReadFunctionType(Join("far ", name), nullptr));
    default:
        return CText::Missing();
    }
}

// The storage modifier stands before the type: "const int x".
CText CMsDecoder::ReadData(CText name) {
    const std::size_t mark = Mark();
    const CText type = ReadType(name);
    const CText modifiers = ReadModifiers();
    return Keep(mark, Join(modifiers, type));
}

// "const A::vftable"; the list of names after it is read but not printed.
CText CMsDecoder::ReadVirtualTable(CText name) {
    const std::size_t mark = Mark();
    const CText declaration = Keep(mark, Join(ReadModifiers(), name));
    const std::size_t listMark = Mark();
    while (Peek() != '@' && !AtEnd()) {
        const CText fragment = ReadNameFragment();
        m_text.Release(listMark);
        if (!fragment.HasResult())
            return Fail();
    }
    return declaration;
}

// The calling convention, the callee, the argument list and the object
// qualifier, with the return type wrapped around them; then the second
// argument list, which is read and dropped.
CText CMsDecoder::ReadFunctionType(CText callee, const CText* qualifier) {
    Step();
    const std::size_t mark = Mark();
    CText text = ReadCallingConvention();
    m_text.Append(text, callee);
    const std::optional<std::size_t> returnType = ReadDiscardedReturnType();
    text = m_text.Adjoin(text, ReadArgumentList());
    if (qualifier != nullptr && qualifier->HasResult())
        m_text.Append(text, *qualifier);
    const std::size_t secondList = Mark();
    ReadArgumentList();
    m_text.Release(secondList);
    if (returnType)
        text = ReadReturnTypeAround(*returnType, text);
    return Keep(mark, text);
}

// Steps over a return type; its position when there is one ("@" stands for
// none). The reading remembers names and types like any other.
std::optional<std::size_t> CMsDecoder::ReadDiscardedReturnType() {
    const std::size_t at = Position();
    if (Peek() == '@') {
        Skip();
        return std::nullopt;
    }
    const std::size_t mark = Mark();
    const CReturnTypeGuard reading(*this);
    ReadType(m_text.Empty());
    m_text.Release(mark);
    return at;
}

// Reads the return type at `at` again, around the declarator, and leaves the
// position where it was.
CText CMsDecoder::ReadReturnTypeAround(std::size_t at, CText declarator) {
    const std::size_t position = Position();
    MoveTo(at);
    const CReturnTypeGuard reading(*this);
    const CText text = ReadType(declarator);
    MoveTo(position);
    return text;
}

// An argument without result drops the arguments before it; the ones after
// it are listed as if they were the first.
CText CMsDecoder::ReadArgumentList() {
    if (Peek() == 'X') {
        Skip();
        return Join("()");
    }
    if (Peek() == 'Z') {
        Skip();
        return Join("(...)");
    }
    const std::size_t mark = Mark();
    CText list;
    while (!m_bFailed) {
        if (AtEnd()) {
            list = CText::Missing();
            break;
        }
        const char c = Peek();
        if (c == '@') {
            Skip();
            break;
        }
        if (c == 'Z') {
            Skip();
            list = Keep(mark, Join(list, ",..."));
            break;
        }
        if (list.HasResult())
            m_text.Append(list, ",");
        else
            list = m_text.Empty();
        list = Keep(mark, m_text.Adjoin(list, ReadArgument()));
    }
    return Keep(mark, Join("(", list, ")"));
}

// A back-reference digit, or a type, which is remembered when its text is
// longer than one character.
CText CMsDecoder::ReadArgument() {
    Step();
    const char c = Peek();
    if (IsDigit(c)) {
        Skip();
        return Recall(m_lists.m_types, static_cast<std::size_t>(c - '0'));
    }
    const CText type = ReadType(m_text.Empty());
    if (type.IsLongerThan(1))
        Remember(m_lists.m_types, type);
    return type;
}

} // namespace ms
