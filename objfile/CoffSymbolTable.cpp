#include "objfile/CoffSymbolTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t SymbolSize = 18;
constexpr std::uint8_t ExternalClass = 2;
// A long name is cut after this many characters.
constexpr std::size_t MaxLongName = 511;

using SymbolRecord = std::span<const std::uint8_t, SymbolSize>;

bool IsPublic(SymbolRecord record) {
    const auto section = static_cast<std::int16_t>(LoadLe16(record.subspan<12, 2>()));
    return section > 0 && record[16] == ExternalClass;
}

CoffPublicName NameOf(SymbolRecord record, std::uint64_t stringsAt) {
    CoffPublicName name;
    const auto field = record.first<8>();
    if (LoadLe32(field.first<4>()) != 0) {
        std::copy(field.begin(), field.end(), name.m_shortName.begin());
    } else {
        name.m_bLong = true;
        name.m_nLongNameAt = stringsAt + LoadLe32(field.subspan<4, 4>());
    }
    return name;
}

bool ScanSymbols(CBinaryInput& in, const CoffTables& tables, std::vector<CoffPublicName>& names) {
    for (std::uint32_t i = 0; i < tables.m_nSymbolCount; ++i) {
        const std::uint64_t at = tables.m_nSymbolsAt + std::uint64_t{SymbolSize} * i;
        const auto record = in.ReadFixed<SymbolSize>(CBinaryInput::Window::Records, at);
        if (!record)
            return false;
        if (IsPublic(*record))
            names.push_back(NameOf(*record, tables.m_nStringsAt));
    }
    return true;
}

// A long name ends at a NUL or after MaxLongName characters; it is read in
// full when either comes before the end of the file.
void ReadLongName(CBinaryInput& in, CoffPublicName& name) {
    const ByteSpan bytes =
        in.ReadUpTo(CBinaryInput::Window::Strings, name.m_nLongNameAt, MaxLongName);
    const auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    if (nul == bytes.end() && bytes.size() < MaxLongName)
        return;
    name.m_strLongName.assign(AsChars(bytes.first(static_cast<std::size_t>(nul - bytes.begin()))));
    name.m_bRead = true;
}

// Reads the long names in the order in which they stand in the file, not in
// table order: string tables are often laid out in another order (sorted to
// share suffixes), and a window that moves only forward reads each part of
// the table once.
void ReadLongNames(CBinaryInput& in, std::vector<CoffPublicName>& names) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].m_bLong)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&names](std::size_t a, std::size_t b) {
        return names[a].m_nLongNameAt < names[b].m_nLongNameAt;
    });
    for (std::size_t i : order)
        ReadLongName(in, names[i]);
}

} // namespace

bool CollectPublicNames(CBinaryInput& in, const CoffTables& tables,
                        std::vector<CoffPublicName>& names) {
    const bool complete = ScanSymbols(in, tables, names);
    ReadLongNames(in, names);
    return complete;
}
