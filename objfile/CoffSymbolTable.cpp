#include "objfile/CoffSymbolTable.h"

#include <algorithm>
#include <utility>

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

CoffPublicSymbol SymbolOf(SymbolRecord record, std::uint64_t stringsAt) {
    CoffPublicSymbol symbol;
    const auto field = record.first<8>();
    if (LoadLe32(field.first<4>()) != 0) {
        std::copy(field.begin(), field.end(), symbol.m_shortName.begin());
    } else {
        symbol.m_bLong = true;
        symbol.m_nLongNameAt = stringsAt + LoadLe32(field.subspan<4, 4>());
    }
    return symbol;
}

// Takes the records a window's worth at a time rather than one by one.
bool ScanSymbols(CBinaryInput& in, const CoffTables& tables, std::vector<CoffPublicSymbol>& out) {
    constexpr std::uint32_t PerRead = CBinaryInput::WindowSize / SymbolSize;
    for (std::uint32_t i = 0; i < tables.m_nSymbolCount;) {
        const std::uint32_t want = std::min(PerRead, tables.m_nSymbolCount - i);
        const ByteSpan bytes = in.ReadUpTo(CBinaryInput::Window::Records,
                                           tables.m_nSymbolsAt + std::uint64_t{SymbolSize} * i,
                                           std::size_t{want} * SymbolSize);
        const auto got = static_cast<std::uint32_t>(bytes.size() / SymbolSize);
        if (got == 0)
            return false;
        for (std::size_t k = 0; k < got; ++k) {
            const SymbolRecord record = bytes.subspan(k * SymbolSize).first<SymbolSize>();
            if (IsPublic(record))
                out.push_back(SymbolOf(record, tables.m_nStringsAt));
        }
        i += got;
    }
    return true;
}

// A long name ends at a NUL or after MaxLongName characters; it is read in
// full when either comes before the end of the file.
std::optional<std::string> ReadLongName(CBinaryInput& in, std::uint64_t at) {
    const ByteSpan bytes = in.ReadUpTo(CBinaryInput::Window::Strings, at, MaxLongName);
    const std::string_view text = AsChars(bytes);
    const std::size_t length = text.find('\0');
    if (length == std::string_view::npos && text.size() < MaxLongName)
        return std::nullopt;
    return std::string(text.substr(0, length));
}

// Reads the long names in the order in which they stand in the file, not in
// table order: string tables are often laid out in another order (sorted to
// share suffixes), and a window that only moves forward reads each part of
// the table once.
std::vector<std::optional<std::string>>
ReadLongNames(CBinaryInput& in, const std::vector<CoffPublicSymbol>& symbols) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order; // position, index
    for (const CoffPublicSymbol& symbol : symbols) {
        if (symbol.m_bLong)
            order.emplace_back(symbol.m_nLongNameAt, order.size());
    }
    // Tables written in symbol order need no sorting.
    if (!std::is_sorted(order.begin(), order.end()))
        std::sort(order.begin(), order.end());
    std::vector<std::optional<std::string>> names(order.size());
    for (const auto& [at, index] : order)
        names[index] = ReadLongName(in, at);
    return names;
}

} // namespace

CoffPublicNames CollectPublicNames(CBinaryInput& in, const CoffTables& tables) {
    CoffPublicNames names;
    names.m_bComplete = ScanSymbols(in, tables, names.m_symbols);
    names.m_longNames = ReadLongNames(in, names.m_symbols);
    return names;
}
