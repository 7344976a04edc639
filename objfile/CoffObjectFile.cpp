#include "objfile/CoffObjectFile.h"

#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"
#include "objfile/CoffKinds.h"
#include "objfile/CoffSections.h"
#include "objfile/CoffSymbolTable.h"

#include <optional>
#include <string>

IMPLEMENT_RUNTIME_CLASS(CCoffObjectFile, CObjectFile);

CCoffObjectFile::CCoffObjectFile(const CFileName& name) : CObjectFile(name) {}

namespace {

// The kind under which an object of `kind` is passed over from its first
// bytes alone; none for an ordinary or big object, and for a start that is
// no object at all.
std::optional<PassedOverKind> PassedKindOf(const CoffKind& kind) {
    switch (kind.m_eLayout) {
    case CoffLayout::Bitcode:
    case CoffLayout::BitcodeWrapper:
        return PassedBitcode;
    case CoffLayout::ShortImport:
        return PassedImport;
    case CoffLayout::Anonymous:
        return PassedAnonymous;
    case CoffLayout::Ordinary:
    case CoffLayout::BigObject:
    case CoffLayout::TooShort:
        break;
    }
    return std::nullopt;
}

// An ordinary or big object of a machine of the format: one to read or to
// pass over by its sections and machine. (An ordinary header of no machine
// of the format is no object.)
bool IsCoffObjectKind(const CoffKind& kind) {
    return kind.m_eLayout == CoffLayout::BigObject ||
           (kind.m_eLayout == CoffLayout::Ordinary && kind.m_eMachine != CoffMachine::Other);
}

// A short import member is whole when its names lie inside its region.
bool ShortImportIsWhole(CBinaryInput& in) {
    const std::optional<std::uint64_t> size =
        ShortImportSize(in.ReadUpTo(CBinaryInput::Window::Records, in.GetStart(), 20));
    return size && *size <= in.GetLimit() - in.GetStart();
}

} // namespace

bool CCoffObjectFile::ReadTodayObject(CBinaryInput& in, CEntryList& entries, CPassedOver& passed,
                                      CDiagnosticSink& sink) {
    passed.Look();
    const std::uint64_t base = in.GetStart();
    const CoffKind kind =
        ClassifyCoffStart(in.ReadUpTo(CBinaryInput::Window::Records, base, CoffKindPrefixSize));
    if (const std::optional<PassedOverKind> passedKind = PassedKindOf(kind)) {
        if (kind.m_eLayout == CoffLayout::ShortImport && !ShortImportIsWhole(in)) {
            ReportFormat(sink);
            return false;
        }
        passed.Count(*passedKind);
        return true;
    }
    const std::optional<CoffObjectHeaders> headers =
        IsCoffObjectKind(kind) ? ReadObjectHeaders(in, base, kind.m_eLayout) : std::nullopt;
    if (!headers) {
        ReportFormat(sink);
        return false;
    }
    // An import library's objects are told by their sections whatever their
    // machine.
    const CCoffSections sections(in, headers->m_nSectionsAt, headers->m_nSectionCount);
    if (sections.HoldsImportData()) {
        passed.Count(PassedImport);
        return true;
    }
    if (!IsDllMachine(kind.m_eMachine, m_rules.m_bWin64)) {
        passed.Count(PassedMachine);
        return true;
    }
    m_bObjectRead = true;
    if (!AddTodayNames(in, headers->m_tables, sections, entries)) {
        ReportFormat(sink);
        return false;
    }
    return true;
}

bool CCoffObjectFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    if (m_rules.m_bToday) {
        CPassedOver passed;
        const bool read = ReadTodayObject(in, entries, passed, sink);
        passed.Report(sink, GetFileName(), /*library=*/false);
        return read;
    }
    const std::optional<CoffTables> tables = ReadCoffHeader(in, in.GetStart());
    if (!tables) {
        ReportFormat(sink);
        return false;
    }
    m_bObjectRead = true;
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
