// The state of one decoding of a current Microsoft-scheme name, with one
// method per rule of the grammar.
//
// One pass over the name builds a small tree (MsCurrentNode.h); the printer
// writes its text afterwards. No rule reads the same input twice (but for
// a scope's number, looked at before it is read, and an adjustor thunk's
// adjustment that is no number, read again as what follows): a
// back-reference is the index of a node already built. Every rule returns
// the node it built, or NoNode when the name does not decode.
#pragma once

#include "unmangle/common/InputCursor.h"
#include "unmangle/common/NestingGuard.h"
#include "unmangle/mscurrent/MsCurrentNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mscurrent {

// The names and the parameter types a name can refer back to by a digit.
struct CBackReferences {
    static constexpr std::size_t Capacity = 10;
    std::array<NodeId, Capacity> m_names{};
    std::array<std::uint32_t, Capacity> m_keys{}; // of the names (NameKey)
    std::uint64_t m_nKeyBits = 0;                 // a bit for each key, by its value
    std::array<NodeId, Capacity> m_types{};
    std::uint8_t m_nNames = 0;
    std::uint8_t m_nTypes = 0;
};

class CMsCurrentDecoder {
public:
    CMsCurrentDecoder() = default;
    CMsCurrentDecoder(const CMsCurrentDecoder&) = delete;
    CMsCurrentDecoder& operator=(const CMsCurrentDecoder&) = delete;

    // Reads `name` (which begins with "?"); returns the root, or NoNode.
    // A decoder reads one name.
    NodeId Read(std::string_view name);

    const CNodePool& Nodes() const { return m_nodes; }
    const CItemPool& Items() const { return m_items; }

private:
    // The input.
    char Peek(std::size_t ahead = 0) const { return m_input.Peek(ahead); }
    void Skip(std::size_t count = 1) { m_input.Skip(count); }
    bool Consume(char c) { return m_input.Consume(c); }
    bool Consume(std::string_view text) { return m_input.Consume(text); }
    bool AtEnd() const { return m_input.AtEnd(); }
    std::size_t Position() const { return m_input.Position(); }
    bool ReadNumber(std::int64_t& value, bool* pNegative = nullptr);
    NodeId ReadNumberNode();
    bool ReadNumberList(std::size_t count, NodeId list);
    std::string_view ReadUntilAt();

    // Nodes and lists.
    NodeId New(ENode kind, std::string_view text = {});
    CNode& At(NodeId id) { return m_nodes[id]; }
    std::size_t BeginList() const { return m_scratch.Size(); }
    void Push(NodeId item) { m_scratch.Add(item); }
    void EndList(NodeId owner, std::size_t begin);

    // Back-references.
    // What two alike names share, cheap to compare: the kind, and the length,
    // last character and value of the name or of a template's name.
    static std::uint32_t NameKey(ENode kind, std::string_view text, std::int64_t value) {
        const std::uint32_t last = text.empty() ? 0 : static_cast<unsigned char>(text.back());
        return (static_cast<std::uint32_t>(kind) << 24) ^
               (static_cast<std::uint32_t>(text.size()) << 8) ^ last ^
               static_cast<std::uint32_t>(value);
    }
    std::uint32_t NameKey(NodeId name) const {
        const CNode& node = m_nodes[name];
        const CNode& base =
            node.m_eKind == ENode::Template && node.m_nA != NoNode ? m_nodes[node.m_nA] : node;
        return NameKey(node.m_eKind, base.m_strText, base.m_nValue);
    }
    // A name that shows the text of one already remembered is not remembered
    // again. The keys tell most names apart at once; the trees are compared
    // only when a key is alike.
    void RememberName(NodeId name) { RememberName(name, NameKey(name)); }
    void RememberName(NodeId name, std::uint32_t key) {
        if (m_refs.m_nNames >= CBackReferences::Capacity)
            return;
        const std::uint64_t bit = std::uint64_t{1} << ((key ^ (key >> 8)) % 64);
        if ((m_refs.m_nKeyBits & bit) != 0 && IsRemembered(name, key))
            return;
        m_refs.m_nKeyBits |= bit;
        m_refs.m_keys[m_refs.m_nNames] = key;
        m_refs.m_names[m_refs.m_nNames++] = name;
    }
    [[gnu::noinline]] bool IsRemembered(NodeId name, std::uint32_t key);
    bool SameTree(NodeId a, NodeId b);
    void RememberType(NodeId type, std::size_t start);
    NodeId RecallName(char digit) const;
    NodeId RecallType(char digit) const;

    // Symbols.
    NodeId ReadSymbol();
    NodeId ReadSymbolBody();
    NodeId ReadStringLiteral();
    NodeId ReadTypeDescriptor();
    NodeId ReadEncoding(NodeId name);
    NodeId ReadVariable(NodeId name, std::string_view prefix);
    NodeId ReadVtable(NodeId name);
    NodeId ReadVcallThunk(NodeId name);
    bool IsGuard(NodeId name) const;
    NodeId ReadSpecialEncoding(NodeId name);
    NodeId ReadFunction(NodeId name, char kind, std::string_view extern_c);
    NodeId ReadThunkSuffix(char kind);

    // Names.
    NodeId ReadQualifiedName(bool bSymbolName);
    NodeId ReadFirstComponent(bool bRememberTemplate);
    NodeId ReadScope(bool bAfterNumber);
    bool IsNumber(std::size_t ahead) const;
    NodeId ReadIdentifier();
    NodeId ReadOperator();
    NodeId ReadInitializer(std::string_view label);
    NodeId ReadRtti();
    NodeId ReadTemplateName();
    NodeId ReadTemplateOperator();
    bool ReadTemplateArguments(NodeId owner);
    NodeId ReadTemplateArgument();
    NodeId ReadValueArgument(char kind);
    void RememberSymbolTemplate(NodeId symbol);

    // Functions and types.
    NodeId ReadFunctionType(bool bMember, bool bSymbol);
    bool ReadThisQualifiers(std::uint16_t& flags);
    bool ReadQualifierLetter(std::uint16_t& flags, bool bMember);
    bool ReadCallingConvention(std::string_view& text);
    bool ReadParameters(NodeId function);
    NodeId ReadParameter();
    NodeId ReadType();
    bool ClearsPendingFault();
    NodeId ReadQualifiedType();
    NodeId ReadCvType();
    NodeId ReadExtendedType();
    NodeId ReadDollarType();
    NodeId ReadCustomType();
    NodeId ReadTagType(std::string_view keyword);
    NodeId ReadPointer(std::string_view token, std::uint16_t flags);
    NodeId ReadPointee(NodeId pointer, std::uint16_t pointerFlags, bool bReference);
    NodeId ReadArray();

    unmangle::CInputCursor m_input;
    unsigned m_nNesting = 0;
    NodeId m_nConversion = NoNode;    // a conversion operator waiting for its type
    bool m_bBaseDescriptor = false;   // the symbol is a base class descriptor ("?_R1")
    std::size_t m_nCompareBudget = 0; // nodes that SameTree may still compare
    bool m_bPendingFault = false;     // a letter that was none, until a pointer follows
    CBackReferences m_refs;
    CNodePool m_nodes;
    CItemPool m_items;        // the lists, each contiguous
    CItemPool m_scratch;      // lists being read
    std::string m_strLiteral; // the shown units of a string literal
};

} // namespace mscurrent
