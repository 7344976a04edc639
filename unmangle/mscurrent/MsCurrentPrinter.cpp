/*
 * Writes a decoded tree as text by walking it recursively and appending to one string. Types are
 * printed in two halves, Left before the declared name and Right after it, so that arrays and
 * function pointers can wrap the name; Variable and FunctionSymbol put the name between the
 * halves, while Node prints both with nothing between. Names go through Name and Component, and a
 * name nested in a type or a symbol nested in a name leads back into the same methods. A failure
 * sets m_bFailed for good, whether it comes from the depth, the steps, the text's length or a node
 * kind out of place, and Print then gives the empty text. The counters and the flag are not reset,
 * so a printer serves one Print.
 */
#include "unmangle/mscurrent/MsCurrentPrinter.h"

#include "unmangle/common/NestingGuard.h"

namespace mscurrent {

namespace {

// Back-references can put a deep subtree under another: the printer's bound
// is wider than the reader's, and every node printed counts as a step.
constexpr unsigned MaxPrintDepth = 8 * unmangle::MaxNesting;

// The kinds that print as a Left and a Right half. They are the types; a Number is not among them.
bool IsValue(ENode kind) {
    return kind == ENode::Primitive || kind == ENode::Tag || kind == ENode::Pointer ||
           kind == ENode::Array || kind == ENode::Function;
}

} // namespace

// The depth goes up even when the bound is passed, because the destructor lowers it
// unconditionally. After a failure the test stops at its first operand, so further steps are not
// counted.
CMsCurrentPrinter::CStep::CStep(CMsCurrentPrinter& printer) : m_printer(printer) {
    ++m_printer.m_nDepth;
    m_bPassed = m_printer.m_bFailed || m_printer.m_nDepth > MaxPrintDepth ||
                ++m_printer.m_nSteps > MaxSteps;
    // Failing the whole printer, and not just this level, makes the callers' remaining steps
    // return at once.
    if (m_bPassed)
        m_printer.m_bFailed = true;
}

std::string CMsCurrentPrinter::Print(NodeId root, std::size_t reserve) {
    m_strOut.reserve(reserve);
    Node(root);
    // The text written before a failure is dropped, never returned in part.
    if (m_bFailed)
        return {};
    return std::move(m_strOut);
}

void CMsCurrentPrinter::AppendNumber(std::int64_t value) {
    // Negating as unsigned keeps the lowest value defined: -9223372036854775808 gives the
    // magnitude 9223372036854775808, which no signed 64-bit value can hold.
    AppendNumber(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                           : static_cast<std::uint64_t>(value),
                 value < 0);
}

void CMsCurrentPrinter::AppendNumber(std::uint64_t magnitude, bool bNegative) {
    // Room for the 20 digits of the largest 64-bit number and a sign.
    char digits[24];
    std::size_t at = sizeof digits;
    // Filled from the back, lowest digit first. The body runs once even for zero, which gives "0".
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (bNegative)
        digits[--at] = '-';
    Append(std::string_view(digits + at, sizeof digits - at));
}

// Keeps a name close to its pointer: "int" gets a space before "x", "int *" does not, and "int
// *const" does. A space already there is not doubled.
void CMsCurrentPrinter::AppendSpace() {
    if (!m_strOut.empty() && m_strOut.back() != '*' && m_strOut.back() != '&' &&
        m_strOut.back() != ' ')
        Append(" ");
}

// A calling convention and `space`, unless conventions are not shown. Those
// whose text ends in ")" are followed by a space, as other tools write them.
void CMsCurrentPrinter::Convention(std::string_view text, std::string_view space) {
    if (text.empty() || m_bNoConventions)
        return;
    Append(text);
    Append(text.back() == ')' ? " " : space);
}

void CMsCurrentPrinter::Qualifiers(std::uint16_t flags) {
    if (flags & FlagConst)
        Append(" const");
    if (flags & FlagVolatile)
        Append(" volatile");
}

// Any node: a symbol, a name, a type or a value.
void CMsCurrentPrinter::Node(NodeId id) {
    // A type printed from here costs at least three steps: this one, Left's and Right's.
    const CStep step(*this);
    if (step.Passed() || id == NoNode)
        return;
    const CNode& node = At(id);
    // With no name between the halves, a pointer to an array of three int gives "int (*" and
    // ")[3]", so "int (*)[3]".
    if (IsValue(node.m_eKind)) {
        Left(id);
        Right(id);
        return;
    }
    switch (node.m_eKind) {
    case ENode::Qualified:
        Name(id);
        return;
    case ENode::Number: {
        // The sign as written, and the digits of the 64 bits unsigned.
        const bool bNegative = node.m_nFlags & FlagNegative;
        // With the flag, a stored -5 is negated to 5 and printed as "-5". Without it, a stored -1
        // prints as 18446744073709551615.
        const auto bits = static_cast<std::uint64_t>(node.m_nValue);
        AppendNumber(bNegative ? 0 - bits : bits, bNegative);
        return;
    }
    case ENode::Text:
        Append(node.m_strText);
        return;
    case ENode::Address:
        Append("&");
        Node(node.m_nA);
        return;
    case ENode::Braces:
        Append("{");
        List(node, ", ");
        Append("}");
        return;
    case ENode::NumberList:
        Append(node.m_strText);
        List(node, ", ");
        Append(node.m_strTail);
        return;
    // Bare name components such as an Identifier also end up here and fail in Symbol: they must be
    // printed through Name or Component.
    default:
        Symbol(node);
        return;
    }
}

void CMsCurrentPrinter::Symbol(const CNode& node) {
    switch (node.m_eKind) {
    case ENode::Variable:
        Variable(node);
        return;
    case ENode::FunctionSymbol:
        FunctionSymbol(node);
        return;
    case ENode::Guarded: { // 32 bits, unsigned; that of the first guard is not shown
        Name(node.m_nA);
        // Only the low 32 bits count, for the zero test too: a value of -1 shows as
        // "{4294967295}".
        const auto number = static_cast<std::uint32_t>(node.m_nValue);
        if (number == 0)
            return;
        Append("{");
        AppendNumber(number, false);
        Append("}");
        return;
    }
    case ENode::VcallThunk:
        Append("[thunk]: ");
        Convention(node.m_strText, " ");
        Name(node.m_nA);
        Append("{");
        AppendNumber(static_cast<std::uint64_t>(node.m_nValue), false);
        Append(", {flat}}");
        return;
    case ENode::StringLiteral:
        Append(node.m_strText);
        Append("\"");
        Append(node.m_strTail);
        Append("\"");
        if (node.m_nFlags & FlagCut)
            Append("...");
        return;
    default:
        m_bFailed = true;
        return;
    }
}

// The prefix, the type around the name, and for virtual tables the bases.
void CMsCurrentPrinter::Variable(const CNode& node) {
    Append(node.m_strText);
    if (node.m_nB == NoNode) { // an extern "C" name
        Name(node.m_nA);
        return;
    }
    // The name goes inside the type: for an array of three int the halves are "int" and "[3]",
    // which gives "int x[3]".
    Left(node.m_nB);
    AppendSpace();
    Name(node.m_nA);
    Right(node.m_nB);
    if (node.m_nC == NoNode)
        return;
    // For a Variable, m_nC is a node whose list holds the bases. The list must not be empty, since
    // its first item is read without a look at the count.
    const CNode& bases = At(node.m_nC);
    // Other tools show the first base only.
    Append("{for `");
    Name(m_items[bases.m_nFirst]);
    Append("'}");
}

void CMsCurrentPrinter::FunctionSymbol(const CNode& node) {
    Append(node.m_strText);
    Append(node.m_strTail);
    if (node.m_nFlags & FlagStatic)
        Append("static ");
    if (node.m_nFlags & FlagVirtual)
        Append("virtual ");
    const CNode& function = At(node.m_nB);
    // Only the left half of the return type goes here; FunctionRight writes the other half after
    // the parameters. A function f returning a pointer to an array of three int reads "int (*
    // f(void))[3]", leaving out its convention.
    if (function.m_nA != NoNode) {
        Left(function.m_nA);
        Append(" ");
    }
    Convention(function.m_strText, " ");
    Name(node.m_nA);
    // The thunk suffix belongs to the name, so it comes before the parameter list.
    if (node.m_nC != NoNode)
        Component(node.m_nC, NoNode);
    FunctionRight(function);
}

// The components, outermost first.
void CMsCurrentPrinter::Name(NodeId id) {
    const CStep step(*this);
    if (step.Passed() || id == NoNode)
        return;
    const CNode& node = At(id);
    if (node.m_eKind != ENode::Qualified) {
        Component(id, NoNode);
        return;
    }
    // The list is innermost first, so it is walked backwards: the items f, B, A print as
    // "A::B::f". The owner of item i is item i + 1, the scope printed just before it; the
    // outermost item has none.
    for (std::uint32_t i = node.m_nCount; i-- > 0;) {
        const NodeId owner = i + 1 < node.m_nCount ? m_items[node.m_nFirst + i + 1] : NoNode;
        Component(m_items[node.m_nFirst + i], owner);
        if (i != 0)
            Append("::");
    }
}

// One component; `owner` is the one it is inside, which names a constructor.
void CMsCurrentPrinter::Component(NodeId id, NodeId owner) {
    const CStep step(*this);
    if (step.Passed())
        return;
    const CNode& node = At(id);
    switch (node.m_eKind) {
    case ENode::Identifier:
        Append(node.m_strText);
        return;
    // The owner is passed on to the base name, so that a constructor template can still find the
    // class it is named after.
    case ENode::Template: {
        // A conversion operator template shows its arguments before the type.
        const CNode& base = At(node.m_nA);
        const bool bConversion = base.m_eKind == ENode::Conversion;
        if (bConversion)
            Append("operator");
        else
            Component(node.m_nA, owner);
        Append("<");
        List(node, ", ");
        Append(">");
        if (bConversion && base.m_nA != NoNode) {
            Append(" ");
            Node(base.m_nA);
        }
        return;
    }
    case ENode::Structor:
        if (node.m_nFlags & FlagDestructor)
            Append("~");
        // The scope in the list wins; the class the reader stored in m_nB serves when the name is
        // printed without its scopes.
        if (owner == NoNode)
            owner = node.m_nB;
        // A constructor without a known class has no name to show, so the whole text fails.
        if (owner == NoNode)
            m_bFailed = true;
        else
            Component(owner, NoNode);
        return;
    case ENode::Conversion:
        Append("operator");
        if (node.m_nA != NoNode) {
            Append(" ");
            Node(node.m_nA);
        }
        return;
    case ENode::NumberScope:
        Append("`");
        AppendNumber(node.m_nValue);
        Append("'");
        return;
    case ENode::SymbolScope:
        Append("`");
        Node(node.m_nA);
        Append("'");
        return;
    case ENode::Initializer:
        Append(node.m_strText);
        if (node.m_nFlags & FlagOfSymbol) {
            Append("`");
            Node(node.m_nA);
        } else {
            Append("'");
            Name(node.m_nA);
        }
        // The first quote closes the inner name, the second the backquote that opens the label:
        // "`dynamic initializer for 'x''".
        Append("''");
        return;
    case ENode::LiteralOperator:
        Append("operator \"\"");
        Append(node.m_strText);
        return;
    default:
        Node(id);
        return;
    }
}

void CMsCurrentPrinter::List(const CNode& node, std::string_view separator) {
    for (std::uint32_t i = 0; i < node.m_nCount; ++i) {
        if (i != 0)
            Append(separator);
        Node(m_items[node.m_nFirst + i]);
    }
}

// What a type shows before the declared name.
void CMsCurrentPrinter::Left(NodeId id) {
    const CStep step(*this);
    if (step.Passed())
        return;
    const CNode& node = At(id);
    switch (node.m_eKind) {
    case ENode::Primitive:
        Append(node.m_strText);
        Qualifiers(node.m_nFlags);
        return;
    case ENode::Tag:
        // Types shown by their name alone show no qualifiers.
        if (node.m_strText.empty()) {
            Name(node.m_nA);
            return;
        }
        Append(node.m_strText);
        Append(" ");
        Name(node.m_nA);
        Qualifiers(node.m_nFlags);
        return;
    case ENode::Pointer:
        PointerLeft(node);
        return;
    // An array shows its own qualifiers after its element type, so they read as those of the
    // elements.
    case ENode::Array: // the qualifiers of the elements, as a pointer's pointee
        Left(node.m_nA);
        Qualifiers(node.m_nFlags);
        return;
    case ENode::Function:
        if (node.m_nA != NoNode) {
            Left(node.m_nA);
            Append(" ");
        }
        // No space follows the convention, as the parameter list comes next: "int __cdecl(int)".
        Convention(node.m_strText, {});
        return;
    default:
        m_bFailed = true;
        return;
    }
}

// "int (__cdecl A::*", "int (*", "int const *const".
void CMsCurrentPrinter::PointerLeft(const CNode& node) {
    const CNode& pointee = At(node.m_nA);
    // __unaligned qualifies the pointee: it follows the pointee's left part.
    const bool bUnaligned = node.m_nFlags & FlagUnaligned;
    if (pointee.m_eKind == ENode::Function) {
        if (pointee.m_nA != NoNode) {
            // Other tools show no conventions in what it returns.
            const bool bOuter = m_bNoConventions;
            // Convention reads this flag. The old value is put back, not false, because this may
            // run inside another return type where conventions must stay hidden.
            m_bNoConventions = true;
            Left(pointee.m_nA);
            m_bNoConventions = bOuter;
            if (bUnaligned)
                Append(" __unaligned");
            Append(" ");
        }
        Append("(");
        if (!pointee.m_strText.empty()) {
            Append(pointee.m_strText);
            Append(" ");
        }
    } else {
        Left(node.m_nA);
        if (bUnaligned) {
            AppendSpace();
            Append("__unaligned");
        }
        AppendSpace();
        // Without the parenthesis "int *[3]" would read as an array of pointers. Right writes the
        // closing one, so its test of the pointee must match the cases here.
        if (pointee.m_eKind == ENode::Array)
            Append("(");
    }
    if (node.m_nB != NoNode) {
        Name(node.m_nB);
        Append("::");
    }
    Append(node.m_strText);
    // Qualifiers is not used because it starts with a space: the first qualifier follows the "*"
    // directly, and later ones are set apart, as in "*const volatile __restrict".
    if (node.m_nFlags & FlagConst)
        Append("const");
    if (node.m_nFlags & FlagVolatile)
        Append(node.m_nFlags & FlagConst ? " volatile" : "volatile");
    if (node.m_nFlags & FlagRestrict)
        Append(node.m_nFlags & (FlagConst | FlagVolatile) ? " __restrict" : "__restrict");
}

// What a type shows after the declared name.
void CMsCurrentPrinter::Right(NodeId id) {
    const CStep step(*this);
    if (step.Passed())
        return;
    const CNode& node = At(id);
    switch (node.m_eKind) {
    case ENode::Pointer: {
        const ENode pointee = At(node.m_nA).m_eKind;
        if (pointee == ENode::Function || pointee == ENode::Array)
            Append(")");
        Right(node.m_nA);
        return;
    }
    case ENode::Array:
        // Dimensions print in list order, so 2 and 3 give "[2][3]"; a dimension of zero shows as
        // "[]".
        for (std::uint32_t i = 0; i < node.m_nCount; ++i) {
            const NodeId dimension = m_items[node.m_nFirst + i];
            Append("[");
            if (At(dimension).m_nValue != 0)
                Node(dimension);
            Append("]");
        }
        Right(node.m_nA);
        return;
    case ENode::Function:
        FunctionRight(node);
        return;
    // The other types have nothing after the name. Kinds that are no types need no failure here,
    // since Left has already run on the same node.
    default:
        return;
    }
}

// The parameters, the qualifiers of a member function, and what the return
// type shows after the name.
void CMsCurrentPrinter::FunctionRight(const CNode& node) {
    Append("(");
    if (node.m_nFlags & FlagVoidList)
        Append("void");
    List(node, ", ");
    // The comma depends on the count: "(int, ...)" with a parameter, "(...)" without.
    if (node.m_nFlags & FlagVariadic)
        Append(node.m_nCount != 0 ? ", ..." : "...");
    Append(")");
    Qualifiers(node.m_nFlags);
    if (node.m_nFlags & FlagRestrict)
        Append(" __restrict");
    if (node.m_nFlags & FlagUnaligned)
        Append(" __unaligned");
    if (node.m_nFlags & FlagNoexcept)
        Append(" noexcept");
    if (node.m_nFlags & FlagLvalueThis)
        Append(" &");
    if (node.m_nFlags & FlagRvalueThis)
        Append(" &&");
    // Comes last, to close what the left half of the return type opened before the name.
    if (node.m_nA != NoNode)
        Right(node.m_nA);
}

} // namespace mscurrent
