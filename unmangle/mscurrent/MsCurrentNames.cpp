// Names, template arguments and string literals.
#include "unmangle/mscurrent/MsCurrentDecoder.h"

#include "platform/CharClass.h"
#include "unmangle/common/MsNumbers.h"
#include "unmangle/mscurrent/MsCurrentTables.h"

namespace mscurrent {

// The first component (a symbol's may be an operator), then the scopes up
// to "@".
NodeId CMsCurrentDecoder::ReadQualifiedName(bool bSymbolName) {
    const NodeId name = New(ENode::Qualified);
    const std::size_t begin = BeginList();
    NodeId first = NoNode;
    if (bSymbolName && Peek() == '$')
        first = ReadIdentifier(); // "$TSS0" and other guard variables
    else if (bSymbolName && Peek() == '?' && Peek(1) != '$')
        first = ReadOperator();
    else
        first = ReadFirstComponent(!bSymbolName);
    if (first == NoNode)
        return NoNode;
    Push(first);
    // A dynamic initializer's qualified name is the whole name.
    const CNode& node = At(first);
    const bool bWhole = node.m_eKind == ENode::Initializer && !(node.m_nFlags & FlagOfSymbol);
    bool bAfterNumber = false;
    while (!bWhole && !Consume('@')) {
        const NodeId scope = Peek() == '?' ? ReadScope(bAfterNumber) : ReadFirstComponent(true);
        if (scope == NoNode)
            return NoNode;
        bAfterNumber = At(scope).m_eKind == ENode::NumberScope;
        Push(scope);
    }
    // A constructor or destructor takes the name of its class, where the
    // printer may not see the class (a remembered template).
    NodeId structor = first;
    if (At(first).m_eKind == ENode::Template)
        structor = At(first).m_nA;
    if (At(structor).m_eKind == ENode::Structor && BeginList() - begin > 1)
        At(structor).m_nB = m_scratch[begin + 1];
    EndList(name, begin);
    return name;
}

// A back-reference, a template name or an identifier. The template names of
// symbols are not remembered.
NodeId CMsCurrentDecoder::ReadFirstComponent(bool bRememberTemplate) {
    const char c = Peek();
    if (charclass::IsDigit(c)) {
        Skip();
        return RecallName(c);
    }
    if (Consume("?$")) {
        const NodeId name = ReadTemplateName();
        if (name != NoNode && bRememberTemplate)
            RememberName(name);
        return name;
    }
    return ReadIdentifier();
}

// A scope: as a first component, or an anonymous namespace, a numbered
// local scope or (after one) the function a local name lives in. Any other
// "?" begins an identifier, as other tools read it.
NodeId CMsCurrentDecoder::ReadScope(bool bAfterNumber) {
    if (Peek() != '?' || Peek(1) == '$' || (Peek(1) == '?' && !bAfterNumber) ||
        (Peek(1) != 'A' && Peek(1) != '?' && !IsNumber(1)))
        return ReadFirstComponent(true);
    Skip();
    if (Consume('A')) {
        // Remembered by the text after "?A", as other tools remember it.
        const std::size_t at = m_input.Find('@');
        if (at == std::string_view::npos)
            return NoNode;
        RememberName(New(ENode::Identifier, m_input.Input().substr(Position(), at - Position())));
        m_input.MoveTo(at + 1);
        return New(ENode::Identifier, "`anonymous namespace'");
    }
    if (Consume('?')) {
        const NodeId scope = New(ENode::SymbolScope);
        const NodeId symbol = ReadSymbol();
        At(scope).m_nA = symbol;
        return symbol == NoNode ? NoNode : scope;
    }
    const NodeId scope = New(ENode::NumberScope);
    if (!ReadNumber(At(scope).m_nValue))
        return NoNode;
    // Other tools take one that no function follows for an identifier, and
    // remember it.
    if (Peek() != '?')
        RememberName(scope);
    return scope;
}

// Whether a scope's number begins `ahead` places on: a digit and "?", or a
// digit, "@" (which ends the name) and what a symbol's type begins with (a
// storage class's digit, then "A" to "Z", "_", "$" or "?"), or hexadecimal
// digits and "@". Other tools read a digit and "@" before anything else as
// an identifier.
bool CMsCurrentDecoder::IsNumber(std::size_t ahead) const {
    if (charclass::IsDigit(Peek(ahead))) {
        const char type = Peek(ahead + 3);
        return Peek(ahead + 1) == '?' ||
               (Peek(ahead + 1) == '@' && charclass::IsDigit(Peek(ahead + 2)) &&
                (charclass::IsUpper(type) || type == '_' || type == '$' || type == '?'));
    }
    std::size_t end = ahead;
    while (unmangle::IsHexLetter(Peek(end)))
        ++end;
    return end != ahead && Peek(end) == '@';
}

NodeId CMsCurrentDecoder::ReadIdentifier() {
    const std::string_view text = ReadUntilAt();
    if (text.empty())
        return NoNode;
    const NodeId name = New(ENode::Identifier, text);
    RememberName(name, NameKey(ENode::Identifier, text, 0));
    return name;
}

// "?" and an operator code.
NodeId CMsCurrentDecoder::ReadOperator() {
    Skip();
    unsigned level = 0;
    while (level < 2 && Consume('_'))
        ++level;
    const char code = Peek();
    const COperator op = OperatorCode(level, code);
    Skip();
    switch (op.m_eKind) {
    case EOperator::None:
        return NoNode;
    case EOperator::Name:
        return New(ENode::Identifier, op.m_strText);
    case EOperator::Constructor:
        return New(ENode::Structor);
    case EOperator::Destructor: {
        const NodeId name = New(ENode::Structor);
        At(name).m_nFlags = FlagDestructor;
        return name;
    }
    case EOperator::Conversion:
        m_nConversion = New(ENode::Conversion);
        return m_nConversion;
    case EOperator::Special:
        break;
    }
    if (level == 1)
        return code == 'R' ? ReadRtti() : NoNode;
    if (code == 'K') {
        const std::string_view suffix = ReadUntilAt();
        return suffix.empty() ? NoNode : New(ENode::LiteralOperator, suffix);
    }
    return ReadInitializer(code == 'E' ? "`dynamic initializer for "
                                       : "`dynamic atexit destructor for ");
}

// "?_R1" base class descriptors and the other "?_R" names.
NodeId CMsCurrentDecoder::ReadRtti() {
    const char code = Peek();
    Skip();
    switch (code) {
    case '1': {
        const NodeId name = New(ENode::NumberList, "`RTTI Base Class Descriptor at (");
        m_bBaseDescriptor = true;
        At(name).m_strTail = ")'";
        return ReadNumberList(4, name) ? name : NoNode;
    }
    case '2':
        return New(ENode::Identifier, "`RTTI Base Class Array'");
    case '3':
        return New(ENode::Identifier, "`RTTI Class Hierarchy Descriptor'");
    case '4':
        return New(ENode::Identifier, "`RTTI Complete Object Locator'");
    default:
        return NoNode;
    }
}

// The variable a dynamic initializer is for: a qualified name, or a whole
// symbol between "?" and "@".
NodeId CMsCurrentDecoder::ReadInitializer(std::string_view label) {
    const NodeId name = New(ENode::Initializer, label);
    NodeId inner = NoNode;
    if (Consume('?')) {
        inner = ReadSymbol();
        if (!Consume('@'))
            return NoNode;
        At(name).m_nFlags = FlagOfSymbol;
    } else {
        inner = ReadQualifiedName(false);
    }
    At(name).m_nA = inner;
    return inner == NoNode ? NoNode : name;
}

// After "?$": the name and the arguments, with fresh back-references.
NodeId CMsCurrentDecoder::ReadTemplateName() {
    unmangle::CNestingGuard guard(m_nNesting);
    if (guard.Passed())
        return NoNode;
    const CBackReferences saved = m_refs;
    m_refs = {};
    const NodeId name = New(ENode::Template);
    const NodeId base = Peek() == '?' ? ReadTemplateOperator() : ReadIdentifier();
    At(name).m_nA = base;
    const bool bRead = base != NoNode && ReadTemplateArguments(name);
    m_refs = saved;
    return bRead ? name : NoNode;
}

// A template named by the code of a data symbol (a virtual table, a guard,
// a string literal, RTTI, an initializer) or by a code with no name has no
// name, as other tools show it; any other code is an operator.
NodeId CMsCurrentDecoder::ReadTemplateOperator() {
    static constexpr std::string_view DataCodes[] = {"", "789ABCPRS", "0123456789EFJ"};
    const std::size_t level = Peek(1) != '_' ? 0 : Peek(2) != '_' ? 1 : 2;
    const char code = Peek(level + 1);
    if (code == '\0' || DataCodes[level].find(code) == std::string_view::npos)
        return ReadOperator();
    Skip(level + 2);
    return New(ENode::Identifier);
}

bool CMsCurrentDecoder::ReadTemplateArguments(NodeId owner) {
    const std::size_t begin = BeginList();
    while (!Consume('@')) {
        if (Consume("$$V") || Consume("$$$V") || Consume("$$Z") || Consume("$S"))
            continue; // empty packs and pack ends show nothing
        const NodeId argument = ReadTemplateArgument();
        if (argument == NoNode)
            return false;
        Push(argument);
    }
    EndList(owner, begin);
    return true;
}

// A type argument is no parameter: it is not remembered, and a digit does
// not refer back (the parameters of a function type in it do both).
NodeId CMsCurrentDecoder::ReadTemplateArgument() {
    if (Consume("$$Y")) // a template as an argument: its name
        return ReadQualifiedName(false);
    if (Peek() != '$' || Peek(1) == '$')
        return ReadType();
    const char kind = Peek(1);
    Skip(2);
    if (kind != 'M')
        return ReadValueArgument(kind);
    // An auto parameter: its type, then its value without the "$".
    if (ReadType() == NoNode)
        return NoNode;
    const char valueKind = Peek();
    Skip();
    return ReadValueArgument(valueKind);
}

// The template that names a symbol of an argument ("$1", "$H" to "$J") is
// remembered after the symbol, as other tools remember it.
void CMsCurrentDecoder::RememberSymbolTemplate(NodeId symbol) {
    const CNode& node = At(symbol);
    if ((node.m_eKind != ENode::FunctionSymbol && node.m_eKind != ENode::Variable) ||
        node.m_nA == NoNode || At(node.m_nA).m_eKind != ENode::Qualified)
        return;
    const NodeId first = m_items[At(node.m_nA).m_nFirst];
    if (At(first).m_eKind == ENode::Template)
        RememberName(first);
}

// The arguments that are not types, after "$" and `kind`.
NodeId CMsCurrentDecoder::ReadValueArgument(char kind) {
    switch (kind) {
    case '0':
        return ReadNumberNode();
    case '1':
    case 'E': {
        if (Peek() == '@')
            return New(ENode::Text, "&"); // as other tools show it
        if (!Consume('?'))
            return NoNode;
        const NodeId symbol = ReadSymbol();
        if (symbol == NoNode || kind == 'E')
            return symbol;
        RememberSymbolTemplate(symbol);
        const NodeId address = New(ENode::Address);
        At(address).m_nA = symbol;
        return address;
    }
    case 'D':
    case 'Q': { // a template parameter of the template being declared
        const NodeId parameter = New(ENode::NumberList, "`template-parameter-");
        At(parameter).m_strTail = "'";
        return ReadNumberList(1, parameter) ? parameter : NoNode;
    }
    case 'F':
    case 'G': {
        const NodeId braces = New(ENode::Braces);
        return ReadNumberList(kind == 'F' ? 2 : 3, braces) ? braces : NoNode;
    }
    case 'H':
    case 'I':
    case 'J': {
        // A symbol and one to three numbers; other tools take the numbers
        // alone too.
        const std::size_t begin = BeginList();
        if (Consume('?')) {
            const NodeId symbol = ReadSymbol();
            if (symbol == NoNode)
                return NoNode;
            RememberSymbolTemplate(symbol);
            Push(symbol);
        }
        for (char k = 'H'; k <= kind; ++k) {
            const NodeId number = ReadNumberNode();
            if (number == NoNode)
                return NoNode;
            Push(number);
        }
        const NodeId braces = New(ENode::Braces);
        EndList(braces, begin);
        return braces;
    }
    default:
        return NoNode;
    }
}

} // namespace mscurrent
