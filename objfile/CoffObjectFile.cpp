#include "objfile/CoffObjectFile.h"

#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"
#include "objfile/CoffSymbolTable.h"
#include "objfile/FormatProbe.h"

#include <vector>

IMPLEMENT_RUNTIME_CLASS(CCoffObjectFile, CObjectFile);

namespace {
void AppendEntry(EntryList& entries, CoffPublicName& name) {
    entries.push_back(std::make_unique<CNameDef>());
    if (name.m_bLong)
        entries.back()->SetName(std::move(name.m_strLongName));
    else
        entries.back()->SetName(name.m_shortName.data(), static_cast<int>(name.m_shortName.size()));
}
} // namespace

CCoffObjectFile::CCoffObjectFile(const CFileName& name) : CObjectFile(name) {}

bool CCoffObjectFile::ReadStream(CBinaryInput& in, EntryList& entries) {
    const std::optional<CoffTables> tables = ReadCoffHeader(in, in.GetPosition());
    if (!tables) {
        Report(ErrFormat, GetFileName());
        return false;
    }
    std::vector<CoffPublicName> names;
    const bool complete = CollectPublicNames(in, *tables, names);
    // The names up to the first one that the end of the file cut short.
    for (CoffPublicName& name : names) {
        if (name.m_bLong && !name.m_bRead) {
            Report(ErrFormat, GetFileName());
            return false;
        }
        AppendEntry(entries, name);
    }
    if (!complete)
        Report(ErrFormat, GetFileName());
    return complete;
}

bool IsCoffObjectFile(const std::string& name) {
    const std::string start = ReadLeadingBytes(name, 20);
    if (start.size() < 2)
        return false;
    const auto lo = static_cast<unsigned char>(start[0]);
    const auto hi = static_cast<unsigned char>(start[1]);
    return IsCoffMachine(static_cast<std::uint16_t>(lo | hi << 8));
}
