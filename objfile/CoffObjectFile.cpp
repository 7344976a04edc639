#include "objfile/CoffObjectFile.h"

#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"
#include "objfile/CoffSymbolTable.h"

#include <optional>
#include <string>

IMPLEMENT_RUNTIME_CLASS(CCoffObjectFile, CObjectFile);

CCoffObjectFile::CCoffObjectFile(const CFileName& name) : CObjectFile(name) {}

bool CCoffObjectFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    const std::optional<CoffTables> tables = ReadCoffHeader(in, in.GetStart());
    if (!tables) {
        ReportFormat(sink);
        return false;
    }
    if (!AddPublicNames(in, *tables, entries, sink)) {
        ReportFormat(sink);
        return false;
    }
    return true;
}

bool IsCoffObjectStart(std::string_view start) {
    if (start.size() < 2)
        return false;
    const auto lo = static_cast<unsigned char>(start[0]);
    const auto hi = static_cast<unsigned char>(start[1]);
    return IsCoffMachine(static_cast<std::uint16_t>(lo | hi << 8));
}
