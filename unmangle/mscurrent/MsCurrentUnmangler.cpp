/*
 * Decodes a name into a tree of nodes, then prints the tree from its root; a failed decode returns
 * before the printer is built.
 */
#include "unmangle/mscurrent/MsCurrentUnmangler.h"

#include "unmangle/mscurrent/MsCurrentDecoder.h"
#include "unmangle/mscurrent/MsCurrentPrinter.h"

std::string UnmangleMicrosoftCurrentName(std::string_view name) {
    if (!name.starts_with('?'))
        return {};
    mscurrent::CMsCurrentDecoder decoder;
    const mscurrent::NodeId root = decoder.Read(name);
    if (root == mscurrent::NoNode)
        return {};
    mscurrent::CMsCurrentPrinter printer(decoder.Nodes(), decoder.Items());
    return printer.Print(root, name.size() * 2 + 32);
}
