// Function types, parameters and types.
#include "unmangle/mscurrent/MsCurrentDecoder.h"

#include "platform/CharClass.h"
#include "unmangle/mscurrent/MsCurrentTables.h"

namespace mscurrent {

// [this qualifiers] convention return-type parameters throw-specification.
// A conversion operator's name takes the return type.
NodeId CMsCurrentDecoder::ReadFunctionType(bool bMember, bool bSymbol) {
    const NodeId function = New(ENode::Function);
    std::uint16_t flags = 0;
    if (bMember && !ReadThisQualifiers(flags))
        return NoNode;
    std::string_view convention;
    if (!ReadCallingConvention(convention))
        return NoNode;
    const NodeId conversion = bSymbol ? m_nConversion : NoNode;
    if (bSymbol)
        m_nConversion = NoNode;
    NodeId result = NoNode;
    if (!Consume('@')) {
        result = ReadQualifiedType();
        if (result == NoNode)
            return NoNode;
    }
    if (conversion != NoNode)
        At(conversion).m_nA = result;
    if (!ReadParameters(function))
        return NoNode;
    if (Consume("_E"))
        flags |= FlagNoexcept;
    else if (!Consume('Z'))
        return NoNode;
    CNode& node = At(function);
    node.m_nFlags |= flags;
    node.m_nA = result;
    node.m_strText = convention;
    return function;
}

// Any character but the end of the name.
bool CMsCurrentDecoder::ReadCallingConvention(std::string_view& text) {
    if (AtEnd())
        return false;
    text = CallingConvention(Peek());
    Skip();
    return true;
}

// "E" (__ptr64, not shown), "F" __unaligned, "I" __restrict, "G" &, "H" &&,
// then the qualifiers of the object (a member's letters too).
bool CMsCurrentDecoder::ReadThisQualifiers(std::uint16_t& flags) {
    for (;;) {
        const char c = Peek();
        if (c == 'E')
            ;
        else if (c == 'F')
            flags |= FlagUnaligned;
        else if (c == 'I')
            flags |= FlagRestrict;
        else if (c == 'G')
            flags |= FlagLvalueThis;
        else if (c == 'H')
            flags |= FlagRvalueThis;
        else
            break;
        Skip();
    }
    std::uint16_t cv = 0;
    if (!ReadQualifierLetter(cv, true))
        return false;
    flags |= cv;
    return true;
}

// A qualifier letter of an object (with `bMember`, a member's letters too).
// Other tools pass over any other letter: the name decodes only if a
// pointer follows (PendingFault).
bool CMsCurrentDecoder::ReadQualifierLetter(std::uint16_t& flags, bool bMember) {
    const char c = Peek();
    if (AtEnd() || (!bMember && c >= 'Q' && c <= 'T'))
        return false;
    Skip();
    if (IsCvLetter(c))
        flags = CvFlags(c);
    else
        m_bPendingFault = true;
    return true;
}

// "?" and a qualifier letter before a type, as return types and the types
// of type descriptors have them, or a type.
NodeId CMsCurrentDecoder::ReadQualifiedType() {
    return Consume('?') ? ReadCvType() : ReadType();
}

// A qualifier letter and the type it qualifies.
NodeId CMsCurrentDecoder::ReadCvType() {
    std::uint16_t cv = 0;
    if (!ReadQualifierLetter(cv, true))
        return NoNode;
    const NodeId type = ReadType();
    if (type != NoNode)
        At(type).m_nFlags |= cv;
    return type;
}

// "X" for none, or types up to "@", or up to "Z" for a variadic list.
bool CMsCurrentDecoder::ReadParameters(NodeId function) {
    if (Consume('X')) {
        At(function).m_nFlags |= FlagVoidList;
        return true;
    }
    const std::size_t begin = BeginList();
    for (;;) {
        if (Consume('@'))
            break;
        if (Consume('Z')) {
            At(function).m_nFlags |= FlagVariadic;
            break;
        }
        const NodeId parameter = ReadParameter();
        if (parameter == NoNode)
            return false;
        Push(parameter);
    }
    EndList(function, begin);
    return true;
}

// A type, or a digit that refers back to one.
NodeId CMsCurrentDecoder::ReadParameter() {
    const char c = Peek();
    if (charclass::IsDigit(c)) {
        Skip();
        return RecallType(c);
    }
    const std::size_t start = Position();
    const NodeId type = ReadType();
    if (type != NoNode)
        RememberType(type, start);
    return type;
}

NodeId CMsCurrentDecoder::ReadType() {
    unmangle::CNestingGuard guard(m_nNesting);
    if (guard.Passed() || (m_bPendingFault && !ClearsPendingFault()))
        return NoNode;
    const char c = Peek();
    Skip();
    switch (c) {
    case 'T':
        return ReadTagType("union");
    case 'U':
        return ReadTagType("struct");
    case 'V':
        return ReadTagType("class");
    case 'W':
        if (!charclass::IsDigit(Peek()))
            return NoNode;
        Skip();
        return ReadTagType("enum");
    case 'P':
        return ReadPointer("*", 0);
    case 'Q':
        return ReadPointer("*", FlagConst);
    case 'R':
        return ReadPointer("*", FlagVolatile);
    case 'S':
        return ReadPointer("*", FlagConst | FlagVolatile);
    case 'A':
        return ReadPointer("&", 0);
    case 'B':
        return ReadPointer("&", FlagVolatile);
    case 'Y':
        return ReadArray();
    case '_':
        return ReadExtendedType();
    case '$':
        return ReadDollarType();
    case '?':
        return ReadCustomType();
    default:
        break;
    }
    const std::string_view text = PrimitiveType(c);
    return text.empty() ? NoNode : New(ENode::Primitive, text);
}

// A pointer or a reference clears a fault that a reference's letter left
// (other tools forget it there); a function type waits for its return type.
bool CMsCurrentDecoder::ClearsPendingFault() {
    const char c = Peek();
    if (c == 'P' || c == 'Q' || c == 'R' || c == 'S' || c == 'A' ||
        (c == '$' && Peek(1) == '$' && Peek(2) == 'Q')) {
        m_bPendingFault = false;
        return true;
    }
    return c == '$' && Peek(1) == '$' && Peek(2) == 'A';
}

NodeId CMsCurrentDecoder::ReadExtendedType() {
    const std::string_view text = ExtendedType(Peek());
    if (text.empty())
        return NoNode;
    Skip();
    return New(ENode::Primitive, text);
}

// "$$" types: rvalue references, function and array types, qualified types
// and std::nullptr_t.
NodeId CMsCurrentDecoder::ReadDollarType() {
    if (!Consume('$'))
        return NoNode;
    const char c = Peek();
    Skip();
    switch (c) {
    case 'Q':
        return ReadPointer("&&", 0);
    case 'R':
        return ReadPointer("&&", FlagVolatile);
    case 'T':
        return New(ENode::Primitive, "std::nullptr_t");
    case 'B':
        return ReadType();
    case 'A':
        if (Consume('6'))
            return ReadFunctionType(false, false);
        if (Consume("8@@"))
            return ReadFunctionType(true, false);
        return NoNode;
    case 'C':
        return ReadCvType();
    default:
        return NoNode;
    }
}

// A type shown by its name alone, such as "<auto>": one component and "@".
NodeId CMsCurrentDecoder::ReadCustomType() {
    const NodeId type = New(ENode::Tag);
    const NodeId name = ReadFirstComponent(true);
    At(type).m_nA = name;
    return name != NoNode && Consume('@') ? type : NoNode;
}

NodeId CMsCurrentDecoder::ReadTagType(std::string_view keyword) {
    const NodeId type = New(ENode::Tag, keyword);
    const NodeId name = ReadQualifiedName(false);
    At(type).m_nA = name;
    return name == NoNode ? NoNode : type;
}

// After the pointer's letter: its modifiers, then what it points to.
NodeId CMsCurrentDecoder::ReadPointer(std::string_view token, std::uint16_t flags) {
    const NodeId pointer = New(ENode::Pointer, token);
    const NodeId pointee = ReadPointee(pointer, flags, token[0] == '&');
    At(pointer).m_nA = pointee;
    return pointee == NoNode ? NoNode : pointer;
}

// "6" a function, "8" a member function, or "E" (__ptr64, not shown), "I"
// __restrict and "F" __unaligned in this order, the qualifiers of the
// object (of a member with a class name) and its type. References take any
// qualifier letter (ReadQualifierLetter).
NodeId CMsCurrentDecoder::ReadPointee(NodeId pointer, std::uint16_t pointerFlags, bool bReference) {
    if (Consume('6')) {
        At(pointer).m_nFlags = pointerFlags;
        return ReadFunctionType(false, false);
    }
    if (Consume('8')) {
        At(pointer).m_nFlags = pointerFlags;
        const NodeId owner = ReadQualifiedName(false);
        At(pointer).m_nB = owner;
        return owner == NoNode ? NoNode : ReadFunctionType(true, false);
    }
    Consume('E');
    if (Consume('I'))
        pointerFlags |= FlagRestrict;
    if (Consume('F'))
        pointerFlags |= FlagUnaligned;
    At(pointer).m_nFlags = pointerFlags;
    bool bMember = false;
    const char cv = Peek();
    std::uint16_t flags = 0;
    if (bReference) {
        if (!ReadQualifierLetter(flags, true))
            return NoNode;
    } else if (cv >= 'A' && cv <= 'D') {
        flags = CvFlags(cv);
        Skip();
    } else if (cv >= 'Q' && cv <= 'T') {
        flags = CvFlags(cv);
        Skip();
        const NodeId owner = ReadQualifiedName(false);
        if (owner == NoNode)
            return NoNode;
        At(pointer).m_nB = owner;
        bMember = true;
    } else {
        return NoNode;
    }
    const NodeId type = ReadType();
    if (type == NoNode)
        return NoNode;
    CNode& node = At(type);
    // Other tools drop the qualifiers of a pointer that a member points to.
    if (bMember && node.m_eKind == ENode::Pointer)
        node.m_nFlags &= ~(FlagConst | FlagVolatile | FlagRestrict | FlagUnaligned);
    node.m_nFlags |= flags;
    return type;
}

// "Y", the number of dimensions, each dimension, then the element type. The
// qualifiers of "$$C" before it are the array's: other tools show them after
// the element's own ("int *const const[2]").
NodeId CMsCurrentDecoder::ReadArray() {
    std::int64_t count = 0;
    if (!ReadNumber(count) || count <= 0 ||
        count > static_cast<std::int64_t>(m_input.Input().size()))
        return NoNode;
    const NodeId array = New(ENode::Array);
    if (!ReadNumberList(static_cast<std::size_t>(count), array))
        return NoNode;
    std::uint16_t flags = 0;
    if (Consume("$$C") && !ReadQualifierLetter(flags, false))
        return NoNode;
    At(array).m_nFlags = flags;
    const NodeId element = ReadType();
    At(array).m_nA = element;
    return element == NoNode ? NoNode : array;
}

} // namespace mscurrent
