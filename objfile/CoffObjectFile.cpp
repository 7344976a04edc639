#include "objfile/CoffObjectFile.h"

#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"
#include "objfile/CoffSymbolTable.h"
#include "objfile/FormatProbe.h"

#include <optional>
#include <string>

IMPLEMENT_RUNTIME_CLASS(CCoffObjectFile, CObjectFile);

CCoffObjectFile::CCoffObjectFile(const CFileName& name) : CObjectFile(name) {}

bool CCoffObjectFile::ReadStream(CBinaryInput& in, EntryList& entries) {
    const std::optional<CoffTables> tables = ReadCoffHeader(in, in.GetPosition());
    if (!tables) {
        Report(ErrFormat, GetFileName());
        return false;
    }
    CoffPublicNames names = CollectPublicNames(in, *tables);
    // The names up to the first one that the end of the file cut short.
    auto longName = names.m_longNames.begin();
    for (const CoffPublicSymbol& symbol : names.m_symbols) {
        if (!symbol.m_bLong) {
            entries.push_back(std::make_unique<CNameDef>());
            entries.back()->SetName(symbol.m_shortName.data(),
                                    static_cast<int>(symbol.m_shortName.size()));
        } else if (std::optional<std::string>& name = *longName++) {
            entries.push_back(std::make_unique<CNameDef>());
            entries.back()->SetName(std::move(*name));
        } else {
            Report(ErrFormat, GetFileName());
            return false;
        }
    }
    if (!names.m_bComplete)
        Report(ErrFormat, GetFileName());
    return names.m_bComplete;
}

bool IsCoffObjectFile(const std::string& name) {
    const std::string start = ReadLeadingBytes(name, 20);
    if (start.size() < 2)
        return false;
    const auto lo = static_cast<unsigned char>(start[0]);
    const auto hi = static_cast<unsigned char>(start[1]);
    return IsCoffMachine(static_cast<std::uint16_t>(lo | hi << 8));
}
