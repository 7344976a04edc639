#include "objfile/CoffHeader.h"

namespace {

constexpr std::size_t HeaderSize = 20;
using Header = std::span<const std::uint8_t, HeaderSize>;

CoffTables TablesOf(Header header, std::uint64_t base) {
    const std::uint32_t pointer = LoadLe32(header.subspan<8, 4>());
    const std::uint32_t count = LoadLe32(header.subspan<12, 4>());
    // Offsets within the object are 32-bit, the string table's included; the
    // absolute positions are not, so no offset can wrap back into the file.
    const std::uint32_t stringsOffset = pointer + 18U * count;
    return CoffTables{base + pointer, count, base + stringsOffset};
}

} // namespace

bool IsCoffMachine(std::uint16_t machine) {
    return IsDllMachine(ClassifyMachine(machine), /*win64=*/false);
}

std::optional<CoffTables> ReadCoffHeader(CBinaryInput& in, std::uint64_t base) {
    const auto header = in.ReadFixed<HeaderSize>(CBinaryInput::Window::Records, base);
    if (!header || !IsCoffMachine(LoadLe16(header->subspan<0, 2>())))
        return std::nullopt;
    return TablesOf(*header, base);
}

std::optional<CoffObjectHeaders> ReadObjectHeaders(CBinaryInput& in, std::uint64_t base,
                                                   CoffLayout layout) {
    if (layout == CoffLayout::BigObject) {
        const auto bytes = in.ReadFixed<BigObjectHeaderSize>(CBinaryInput::Window::Records, base);
        const std::optional<BigObjectFacts> facts =
            bytes ? ReadBigObjectHeader(*bytes) : std::nullopt;
        if (!facts)
            return std::nullopt;
        const CoffTables tables{base + facts->m_nSymbolsAt, facts->m_nSymbolCount,
                                base + facts->m_nStringsAt, /*m_bBigObject=*/true};
        return CoffObjectHeaders{tables, base + facts->m_nSectionsAt, facts->m_nSectionCount};
    }
    const auto header = in.ReadFixed<HeaderSize>(CBinaryInput::Window::Records, base);
    if (!header)
        return std::nullopt;
    // The optional header, empty in objects, stands between the header and
    // the section headers.
    const std::uint64_t sectionsAt = base + HeaderSize + LoadLe16(header->subspan<16, 2>());
    return CoffObjectHeaders{TablesOf(*header, base), sectionsAt,
                             LoadLe16(header->subspan<2, 2>())};
}
