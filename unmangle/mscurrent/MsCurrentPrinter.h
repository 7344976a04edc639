// Writes the text of a decoded tree. The text is capped and so is the work:
// back-references can make a short name's text grow exponentially.
#pragma once

#include "unmangle/mscurrent/MsCurrentNode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mscurrent {

class CMsCurrentPrinter {
public:
    // Texts longer than this fail.
    static constexpr std::size_t MaxText = 64 * 1024;
    // Nodes printed beyond this fail: nodes that show no text count too.
    static constexpr std::size_t MaxSteps = 2 * MaxText;

    CMsCurrentPrinter(const CNodePool& nodes, const CItemPool& items)
        : m_nodes(nodes), m_items(items) {}

    // The text of the tree at `root`, or the empty text when it passes the
    // caps. `reserve` is a guess of its length.
    std::string Print(NodeId root, std::size_t reserve);

    // The nodes printed so far: the work, bounded by the caps.
    std::size_t Steps() const { return m_nSteps; }

private:
    // Counts one level of printing; false once a bound is passed.
    class CStep {
    public:
        explicit CStep(CMsCurrentPrinter& printer);
        ~CStep() { --m_printer.m_nDepth; }
        CStep(const CStep&) = delete;
        CStep& operator=(const CStep&) = delete;
        bool Passed() const { return m_bPassed; }

    private:
        CMsCurrentPrinter& m_printer;
        bool m_bPassed;
    };

    const CNode& At(NodeId id) const { return m_nodes[id]; }
    void Append(std::string_view text) {
        if (m_bFailed || m_strOut.size() + text.size() > MaxText) {
            m_bFailed = true;
            return;
        }
        m_strOut += text;
    }
    void AppendNumber(std::int64_t value);
    void AppendNumber(std::uint64_t magnitude, bool bNegative);
    void AppendSpace(); // unless after "*", "&" or nothing
    void Convention(std::string_view text, std::string_view space);
    void Qualifiers(std::uint16_t flags);

    void Node(NodeId id);
    void Symbol(const CNode& node);
    void Variable(const CNode& node);
    void FunctionSymbol(const CNode& node);
    void Name(NodeId id);
    void Component(NodeId id, NodeId owner);
    void List(const CNode& node, std::string_view separator);
    void Left(NodeId id);
    void PointerLeft(const CNode& node);
    void Right(NodeId id);
    void FunctionRight(const CNode& node);

    const CNodePool& m_nodes;
    const CItemPool& m_items;
    std::string m_strOut;
    std::size_t m_nSteps = 0;
    unsigned m_nDepth = 0;
    bool m_bFailed = false;
    bool m_bNoConventions = false; // in what a function pointer returns
};

} // namespace mscurrent
