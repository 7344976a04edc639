// The input, the node pool, the back-references and the symbols.
#include "unmangle/mscurrent/MsCurrentDecoder.h"

#include "platform/CharClass.h"
#include "unmangle/common/MsNumbers.h"
#include "unmangle/mscurrent/MsCurrentTables.h"

namespace mscurrent {

NodeId CMsCurrentDecoder::Read(std::string_view name) {
    m_input = unmangle::CInputCursor(name);
    m_nNesting = 0;
    m_nConversion = NoNode;
    m_bBaseDescriptor = false;
    m_refs = {};
    m_nCompareBudget = 4 * name.size();
    m_bPendingFault = false;
    if (!Consume('?'))
        return NoNode;
    const NodeId symbol = ReadSymbol();
    return m_bPendingFault ? NoNode : symbol;
}

// A number, of which the last 64 bits count, as other tools read them.
// `value` is the number modulo 2^64.
bool CMsCurrentDecoder::ReadNumber(std::int64_t& value, bool* pNegative) {
    const unmangle::CEncodedNumber number =
        unmangle::ReadEncodedNumber(m_input, unmangle::CurrentNumbers);
    if (!number.m_bRead)
        return false;
    const std::uint64_t magnitude = number.m_nMagnitude;
    value = static_cast<std::int64_t>(number.m_bNegative ? 0 - magnitude : magnitude);
    if (pNegative != nullptr)
        *pNegative = number.m_bNegative;
    return true;
}

// A number shown as it is written: its sign, then its digits unsigned.
NodeId CMsCurrentDecoder::ReadNumberNode() {
    const NodeId number = New(ENode::Number);
    bool bNegative = false;
    if (!ReadNumber(At(number).m_nValue, &bNegative))
        return NoNode;
    if (bNegative)
        At(number).m_nFlags = FlagNegative;
    return number;
}

bool CMsCurrentDecoder::ReadNumberList(std::size_t count, NodeId list) {
    const std::size_t begin = BeginList();
    for (std::size_t i = 0; i < count; ++i) {
        const NodeId number = ReadNumberNode();
        if (number == NoNode)
            return false;
        Push(number);
    }
    EndList(list, begin);
    return true;
}

std::string_view CMsCurrentDecoder::ReadUntilAt() {
    const std::size_t at = m_input.Find('@');
    if (at == std::string_view::npos || at == Position())
        return {};
    const std::string_view text = m_input.Input().substr(Position(), at - Position());
    m_input.MoveTo(at + 1);
    return text;
}

NodeId CMsCurrentDecoder::New(ENode kind, std::string_view text) {
    const auto id = static_cast<NodeId>(m_nodes.Size());
    m_nodes.Add(CNode{kind, 0, NoNode, NoNode, NoNode, 0, 0, 0, text, {}});
    return id;
}

void CMsCurrentDecoder::EndList(NodeId owner, std::size_t begin) {
    CNode& node = At(owner);
    node.m_nFirst = static_cast<std::uint32_t>(m_items.Size());
    node.m_nCount = static_cast<std::uint32_t>(m_scratch.Size() - begin);
    for (std::size_t i = begin; i < m_scratch.Size(); ++i)
        m_items.Add(m_scratch[i]);
    m_scratch.Resize(begin);
}

bool CMsCurrentDecoder::IsRemembered(NodeId name, std::uint32_t key) {
    for (std::size_t i = 0; i < m_refs.m_nNames; ++i)
        if (m_refs.m_keys[i] == key && SameTree(m_refs.m_names[i], name))
            return true;
    return false;
}

// Whether two trees are alike, and so show the same text. The work of all
// comparisons is bounded by the length of the name, and their depth by the
// nesting bound: past the bounds trees count as unlike.
bool CMsCurrentDecoder::SameTree(NodeId a, NodeId b) {
    if (a == b)
        return true;
    const unmangle::CNestingGuard guard(m_nNesting);
    if (a == NoNode || b == NoNode || m_nCompareBudget == 0 || guard.Passed())
        return false;
    --m_nCompareBudget;
    const CNode& x = At(a);
    const CNode& y = At(b);
    if (x.m_eKind != y.m_eKind || x.m_nFlags != y.m_nFlags || x.m_nValue != y.m_nValue ||
        x.m_nCount != y.m_nCount || x.m_strText != y.m_strText || x.m_strTail != y.m_strTail)
        return false;
    for (std::uint32_t i = 0; i < x.m_nCount; ++i)
        if (!SameTree(m_items[x.m_nFirst + i], m_items[y.m_nFirst + i]))
            return false;
    return SameTree(x.m_nA, y.m_nA) && SameTree(x.m_nB, y.m_nB) && SameTree(x.m_nC, y.m_nC);
}

// Only types written with more than one letter are remembered.
void CMsCurrentDecoder::RememberType(NodeId type, std::size_t start) {
    if (Position() - start > 1 && m_refs.m_nTypes < CBackReferences::Capacity)
        m_refs.m_types[m_refs.m_nTypes++] = type;
}

NodeId CMsCurrentDecoder::RecallName(char digit) const {
    const auto index = static_cast<std::size_t>(digit - '0');
    return index < m_refs.m_nNames ? m_refs.m_names[index] : NoNode;
}

NodeId CMsCurrentDecoder::RecallType(char digit) const {
    const auto index = static_cast<std::size_t>(digit - '0');
    return index < m_refs.m_nTypes ? m_refs.m_types[index] : NoNode;
}

// After the leading "?".
// A symbol inside a name (a local scope's function, a template argument)
// has its own conversion operator (the outer one waits for its type) and is
// a base class descriptor or not by itself.
NodeId CMsCurrentDecoder::ReadSymbol() {
    unmangle::CNestingGuard guard(m_nNesting);
    if (guard.Passed())
        return NoNode;
    const NodeId outerConversion = m_nConversion;
    const bool bOuterBaseDescriptor = m_bBaseDescriptor;
    m_nConversion = NoNode;
    m_bBaseDescriptor = false;
    const NodeId symbol = ReadSymbolBody();
    m_nConversion = outerConversion;
    m_bBaseDescriptor = bOuterBaseDescriptor;
    return symbol;
}

NodeId CMsCurrentDecoder::ReadSymbolBody() {
    if (Peek() == '?' && Peek(1) == '@') {
        // A name too long to keep, replaced by its hash: shown as it is.
        const std::size_t start = Position() - 1;
        Skip(2);
        if (ReadUntilAt().empty())
            return NoNode;
        return New(ENode::Text, m_input.Input().substr(start, Position() - start));
    }
    if (Consume("?_C@_"))
        return ReadStringLiteral();
    if (Consume("?_R0"))
        return ReadTypeDescriptor();
    const NodeId name = ReadQualifiedName(true);
    return name == NoNode ? NoNode : ReadEncoding(name);
}

// Shown as a variable of the type whose name is "`RTTI Type Descriptor'".
NodeId CMsCurrentDecoder::ReadTypeDescriptor() {
    const NodeId type = ReadQualifiedType();
    if (type == NoNode || !Consume("@8"))
        return NoNode;
    const NodeId node = New(ENode::Variable);
    At(node).m_nA = New(ENode::Identifier, "`RTTI Type Descriptor'");
    At(node).m_nB = type;
    return node;
}

// What follows a symbol's name.
NodeId CMsCurrentDecoder::ReadEncoding(NodeId name) {
    static constexpr std::string_view StaticAccess[] = {"private: static ", "protected: static ",
                                                        "public: static ", "", ""};
    const char c = Peek();
    if (c >= '0' && c <= '4') {
        Skip();
        return ReadVariable(name, StaticAccess[c - '0']);
    }
    if (c == '5' && IsGuard(name)) {
        Skip();
        const NodeId guard = New(ENode::Guarded);
        At(guard).m_nA = name;
        return ReadNumber(At(guard).m_nValue) ? guard : NoNode;
    }
    if (c == '6' || c == '7') {
        Skip();
        return ReadVtable(name);
    }
    if (c == '8') {
        Skip();
        return name;
    }
    if (m_bBaseDescriptor) // whose "8" other tools do not need
        return name;
    if (c == '9') { // an extern "C" name, of no type
        Skip();
        const NodeId variable = New(ENode::Variable, "extern \"C\" ");
        At(variable).m_nA = name;
        return variable;
    }
    if (c == '$')
        return ReadSpecialEncoding(name);
    Skip();
    return ReadFunction(name, c, {});
}

// Extern "C" functions, vtordisp thunks and vcall thunks.
NodeId CMsCurrentDecoder::ReadSpecialEncoding(NodeId name) {
    if (Consume("$$J") || Consume("$$N")) {
        if (!charclass::IsDigit(Peek()))
            return NoNode;
        Skip();
        const char kind = Peek();
        Skip();
        return ReadFunction(name, kind, "extern \"C\" ");
    }
    if (Consume("$B"))
        return ReadVcallThunk(name);
    Skip(); // the "$"
    const char kind = Consume('R') ? 'R' : '$';
    const char digit = Peek();
    const std::string_view access = ThunkAccess(digit);
    if (AtEnd())
        return NoNode;
    Skip();
    if (access.empty()) // other tools read on as after a letter that is no function's
        return ReadFunction(name, '$', {});
    const NodeId suffix = ReadThunkSuffix(kind);
    if (suffix == NoNode)
        return NoNode;
    const NodeId function = ReadFunctionType(true, true);
    if (function == NoNode)
        return NoNode;
    const NodeId symbol = New(ENode::FunctionSymbol, "[thunk]: ");
    At(symbol).m_strTail = access;
    At(symbol).m_nA = name;
    At(symbol).m_nB = function;
    At(symbol).m_nC = suffix;
    At(symbol).m_nFlags = FlagVirtual;
    return symbol;
}

// "`adjustor{n}'", "`vtordisp{a, b}'" or "`vtordispex{a, b, c, d}'".
NodeId CMsCurrentDecoder::ReadThunkSuffix(char kind) {
    NodeId suffix = NoNode;
    std::size_t count = 1;
    if (kind == 'R') {
        suffix = New(ENode::NumberList, "`vtordispex{");
        count = 4;
    } else if (kind == '$') {
        suffix = New(ENode::NumberList, "`vtordisp{");
        count = 2;
    } else {
        suffix = New(ENode::NumberList, "`adjustor{");
    }
    At(suffix).m_strTail = "}'";
    const std::size_t start = Position();
    if (!ReadNumberList(count, suffix)) {
        if (kind != 'A')
            return NoNode;
        // Other tools take an adjustment that is no number for 0 and read on
        // from where it began: the name decodes only if a pointer follows.
        m_input.MoveTo(start);
        m_bPendingFault = true;
        const std::size_t begin = BeginList();
        Push(New(ENode::Number));
        EndList(suffix, begin);
    }
    // The offsets are 32-bit numbers.
    for (std::uint32_t i = 0; i < At(suffix).m_nCount; ++i) {
        CNode& number = At(m_items[At(suffix).m_nFirst + i]);
        number.m_nValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(number.m_nValue));
        number.m_nFlags = number.m_nValue < 0 ? FlagNegative : 0;
    }
    return suffix;
}

// Only the guards of local statics have a number ("5"): other tools take the
// "5" of any other name for a letter that is no function's.
bool CMsCurrentDecoder::IsGuard(NodeId name) const {
    const CNode& first = m_nodes[m_items[m_nodes[name].m_nFirst]];
    return first.m_eKind == ENode::Identifier &&
           (first.m_strText == OperatorCode(1, 'B').m_strText ||
            first.m_strText == OperatorCode(2, 'J').m_strText);
}

NodeId CMsCurrentDecoder::ReadVcallThunk(NodeId name) {
    const NodeId thunk = New(ENode::VcallThunk);
    At(thunk).m_nA = name;
    if (!ReadNumber(At(thunk).m_nValue) || !Consume('A'))
        return NoNode;
    std::string_view convention;
    if (!ReadCallingConvention(convention))
        return NoNode;
    At(thunk).m_strText = convention;
    return thunk;
}

// The type and the storage class of a variable. The storage class's
// qualifiers go to what a pointer points to, as other tools show them; a
// member pointer's storage class is followed by the name of the class.
NodeId CMsCurrentDecoder::ReadVariable(NodeId name, std::string_view prefix) {
    const NodeId type = ReadType();
    if (type == NoNode)
        return NoNode;
    std::uint16_t pointerFlags = 0; // "F" __unaligned, "I" __restrict
    for (;;) {
        if (Consume('F'))
            pointerFlags |= FlagUnaligned;
        else if (Consume('I'))
            pointerFlags |= FlagRestrict;
        else if (!Consume('E'))
            break;
    }
    const char storage = Peek();
    if (!IsCvLetter(storage))
        return NoNode;
    Skip();
    const bool bPointer = At(type).m_eKind == ENode::Pointer;
    if (bPointer && At(type).m_nB != NoNode && ReadQualifiedName(false) == NoNode)
        return NoNode;
    CNode& typeNode = At(type);
    if (bPointer) {
        typeNode.m_nFlags |= pointerFlags;
        At(typeNode.m_nA).m_nFlags |= CvFlags(storage);
    } else {
        typeNode.m_nFlags |= CvFlags(storage);
    }
    const NodeId variable = New(ENode::Variable, prefix);
    At(variable).m_nA = name;
    At(variable).m_nB = type;
    return variable;
}

// "6" or "7" read: the qualifiers, then the bases it is for, up to "@".
NodeId CMsCurrentDecoder::ReadVtable(NodeId name) {
    while (Consume('E') || Consume('F') || Consume('I')) {
    }
    const char storage = Peek();
    if (storage < 'A' || storage > 'D')
        return NoNode;
    Skip();
    const NodeId type = New(ENode::Primitive, storage == 'B' || storage == 'D' ? "const" : "");
    const NodeId bases = New(ENode::NumberList, "{for ");
    const std::size_t begin = BeginList();
    while (!Consume('@') && !AtEnd()) { // or the end, as other tools take it
        const NodeId base = ReadQualifiedName(false);
        if (base == NoNode)
            return NoNode;
        Push(base);
    }
    EndList(bases, begin);
    const NodeId variable = New(ENode::Variable);
    At(variable).m_nA = name;
    At(variable).m_nB = type;
    At(variable).m_nC = At(bases).m_nCount != 0 ? bases : NoNode;
    return variable;
}

// Other tools take a letter that is no function's for a public member
// function's, the name decoding only if a pointer follows (PendingFault).
NodeId CMsCurrentDecoder::ReadFunction(NodeId name, char kind, std::string_view extern_c) {
    CFunctionKind what;
    if (!FunctionKind(kind, what)) {
        if (kind == '\0' && AtEnd())
            return NoNode;
        FunctionKind('Q', what);
        m_bPendingFault = true;
    }
    const NodeId symbol = New(ENode::FunctionSymbol, extern_c);
    At(symbol).m_strTail = what.m_strAccess;
    if (what.m_bAdjustor) {
        At(symbol).m_strText = "[thunk]: ";
        const NodeId suffix = ReadThunkSuffix('A');
        if (suffix == NoNode)
            return NoNode;
        At(symbol).m_nC = suffix;
    }
    const NodeId function = ReadFunctionType(what.m_bMember, true);
    if (function == NoNode)
        return NoNode;
    At(symbol).m_nA = name;
    At(symbol).m_nB = function;
    At(symbol).m_nFlags = static_cast<std::uint16_t>((what.m_bVirtual ? FlagVirtual : 0) |
                                                     (what.m_bStatic ? FlagStatic : 0));
    return symbol;
}

} // namespace mscurrent
