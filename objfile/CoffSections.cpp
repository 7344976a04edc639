#include "objfile/CoffSections.h"

#include "objfile/RecordRun.h"

#include <string_view>

namespace {
constexpr std::size_t HeaderSize = 40;
using SectionHeader = std::span<const std::uint8_t, HeaderSize>;

// .idata$2 to .idata$7: the import descriptors, thunks and names.
bool IsImportData(SectionHeader header) {
    return AsChars(header.first<8>()).starts_with(".idata$");
}
} // namespace

CCoffSections::CCoffSections(CBinaryInput& in, std::uint64_t at, std::uint32_t count) {
    // Headers the region cuts off stay unknown: their symbols' kinds come
    // from their types.
    static_cast<void>(ForEachRecord(in, at, count, HeaderSize, [this](ByteSpan bytes) {
        const SectionHeader header = bytes.first<HeaderSize>();
        m_characteristics.push_back(LoadLe32(header.subspan<36, 4>()));
        m_bImportData = m_bImportData || IsImportData(header);
    }));
}
