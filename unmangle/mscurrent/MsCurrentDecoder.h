// The state of one decoding of a current Microsoft-scheme name, with one
// method per rule of the grammar.
//
// One pass over the name builds a small tree (MsCurrentNode.h); the printer
// writes its text afterwards. No rule reads the same input twice: a
// back-reference is the index of a node already built. Every rule returns
// the node it built, or NoNode when the name does not decode.
#pragma once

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
    char Peek(std::size_t ahead = 0) const {
        return m_nPos + ahead < m_strInput.size() ? m_strInput[m_nPos + ahead] : '\0';
    }
    // Moves on, never past the end: at the end every rule sees "\0", which no
    // table takes.
    void Skip(std::size_t count = 1) {
        m_nPos = m_strInput.size() - m_nPos > count ? m_nPos + count : m_strInput.size();
    }
    bool Consume(char c);
    bool Consume(std::string_view text);
    bool ReadNumber(std::int64_t& value);
    bool ReadNumberList(std::size_t count, NodeId list);
    std::string_view ReadUntilAt();

    // Nodes and lists.
    NodeId New(ENode kind, std::string_view text = {});
    CNode& At(NodeId id) { return m_nodes[id]; }
    std::size_t BeginList() const { return m_scratch.Size(); }
    void Push(NodeId item) { m_scratch.Add(item); }
    void EndList(NodeId owner, std::size_t begin);

    // Back-references.
    void RememberName(NodeId name);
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
    NodeId ReadSpecialEncoding(NodeId name);
    NodeId ReadFunction(NodeId name, char kind, std::string_view extern_c);
    NodeId ReadThunkSuffix(char kind);

    // Names.
    NodeId ReadQualifiedName(bool bSymbolName);
    NodeId ReadFirstComponent(bool bRememberTemplate);
    NodeId ReadScope(bool bAfterNumber);
    bool IsNumber(std::size_t at) const;
    NodeId ReadIdentifier();
    NodeId ReadOperator();
    NodeId ReadInitializer(std::string_view label);
    NodeId ReadRtti();
    NodeId ReadTemplateName();
    NodeId ReadTemplateOperator();
    bool ReadTemplateArguments(NodeId owner);
    NodeId ReadTemplateArgument();
    NodeId ReadValueArgument(char kind);

    // Functions and types.
    NodeId ReadFunctionType(bool bMember, bool bSymbol);
    bool ReadThisQualifiers(std::uint16_t& flags);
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
    NodeId ReadPointee(NodeId pointer, bool bReference);
    NodeId ReadArray();

    std::string_view m_strInput;
    std::size_t m_nPos = 0;
    unsigned m_nNesting = 0;
    NodeId m_nConversion = NoNode;    // a conversion operator waiting for its type
    std::size_t m_nCompareBudget = 0; // nodes that SameTree may still compare
    bool m_bPendingFault = false;     // a reference's letter that was none
    CBackReferences m_refs;
    CNodePool m_nodes;
    CItemPool m_items;        // the lists, each contiguous
    CItemPool m_scratch;      // lists being read
    std::string m_strLiteral; // the shown units of a string literal
};

} // namespace mscurrent
