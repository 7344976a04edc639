#include "objfile/CoffSymbolTable.h"

#include "exports/EntryList.h"
#include "objfile/CoffKinds.h"
#include "objfile/CoffSections.h"
#include "objfile/ObjectFile.h"
#include "objfile/RecordRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One public symbol, before it becomes an export entry.
struct CoffPublicSymbol {
    std::array<char, 8> m_shortName{}; // the record's Name field, for a short name
    std::uint64_t m_nLongNameAt = 0;   // where a long name stands in the file
    bool m_bLong = false;
    bool m_bData = false; // marked under today's rules
};

constexpr std::size_t PublicsReserved = CBinaryInput::WindowSize / CoffSymbolSize;
constexpr std::uint8_t ExternalClass = 2;
// Without today's rules the section number is read as a signed 16-bit
// number: the numbers above 32767 are not sections.
constexpr std::int32_t LastSignedSection = 0x7FFF;
// The first request for a long name: most names end inside it, and it
// seldom reaches past the window that holds the names before it.
constexpr std::size_t FirstNamePiece = 512;

CoffPublicSymbol SymbolOf(SymbolNameField field, std::uint64_t stringsAt) {
    CoffPublicSymbol symbol;
    if (const std::optional<std::uint32_t> offset = LongNameOffset(field)) {
        symbol.m_bLong = true;
        symbol.m_nLongNameAt = stringsAt + *offset;
    } else {
        std::copy(field.begin(), field.end(), symbol.m_shortName.begin());
    }
    return symbol;
}

bool IsPublic(const SymbolRecordFacts& facts) {
    return facts.m_nSection > 0 && facts.m_nSection <= LastSignedSection &&
           facts.m_nStorageClass == ExternalClass;
}

bool ScanSymbols(CBinaryInput& in, const CoffTables& tables, std::vector<CoffPublicSymbol>& out) {
    return ForEachRecord(
        in, tables.m_nSymbolsAt, tables.m_nSymbolCount, CoffSymbolSize, [&](ByteSpan record) {
            const std::optional<SymbolRecordFacts> facts = ReadSymbolRecord(record, false);
            if (facts && IsPublic(*facts))
                out.push_back(SymbolOf(NameFieldOf(record), tables.m_nStringsAt));
        });
}

// Today's rules: auxiliary records are stepped over by their count, section
// numbers above 32767 are sections, common symbols (section 0, a size in
// Value) are public, and each public symbol is marked code or data.
bool ScanTodaySymbols(CBinaryInput& in, const CoffTables& tables, const CCoffSections& sections,
                      std::vector<CoffPublicSymbol>& out) {
    std::uint32_t auxLeft = 0;
    return ForEachRecord(
        in, tables.m_nSymbolsAt, tables.m_nSymbolCount, SymbolRecordSize(tables.m_bBigObject),
        [&](ByteSpan record) {
            if (auxLeft > 0) {
                --auxLeft;
                return;
            }
            const std::optional<SymbolRecordFacts> facts =
                ReadSymbolRecord(record, tables.m_bBigObject);
            if (!facts)
                return;
            auxLeft = facts->m_nAuxCount;
            const bool common = facts->m_nSection == 0 && facts->m_nValue > 0;
            if (facts->m_nStorageClass != ExternalClass || (facts->m_nSection <= 0 && !common))
                return;
            CoffPublicSymbol symbol = SymbolOf(NameFieldOf(record), tables.m_nStringsAt);
            symbol.m_bData =
                ClassifyExport(facts->m_nSection, facts->m_nType,
                               sections.Characteristics(facts->m_nSection)) == ExportKind::Data;
            out.push_back(symbol);
        });
}

// A long name runs up to its NUL, however long; it is whole when the NUL
// comes before the end of the region, none otherwise. A name that does not
// end in the first piece is gathered in `spill`, a window at a time. The
// view lasts until the next request to `in` or use of `spill`.
std::optional<std::string_view> ReadLongName(CBinaryInput& in, std::uint64_t at,
                                             std::string& spill) {
    std::string_view piece =
        AsChars(in.ReadUpTo(CBinaryInput::Window::Strings, at, FirstNamePiece));
    if (const std::size_t end = piece.find('\0'); end != std::string_view::npos)
        return piece.substr(0, end);
    spill.assign(piece);
    while (!piece.empty()) {
        at += piece.size();
        piece = AsChars(in.ReadUpTo(CBinaryInput::Window::Strings, at, CBinaryInput::WindowSize));
        const std::size_t end = piece.find('\0');
        spill.append(piece.substr(0, end));
        if (end != std::string_view::npos)
            return spill;
    }
    return std::nullopt;
}

// The long names of one table, each string of the table that they reach
// kept once in the entry list's arena: a name that starts inside the string
// kept last (at the same offset, or at one of its suffixes) runs to the same
// NUL and is a view into it. Asked in file order, every string is kept once
// however many symbols name it or its suffixes.
class CKeptLongNames {
public:
    CKeptLongNames(CBinaryInput& in, CEntryList& entries) : m_in(in), m_entries(entries) {}

    // The long name at `at`, none when it is not whole (ReadLongName); the
    // view lasts as long as the entry list.
    std::optional<std::string_view> Get(std::uint64_t at) {
        if (m_nKeptAt && at >= *m_nKeptAt && at - *m_nKeptAt <= m_kept.size())
            return m_kept.substr(static_cast<std::size_t>(at - *m_nKeptAt));
        // No NUL follows a name that was not whole: the names after it in
        // the file are not either, and are not read to the end again.
        if (m_nUnendedFrom && at >= *m_nUnendedFrom)
            return std::nullopt;
        const std::optional<std::string_view> name = ReadLongName(m_in, at, m_strSpill);
        if (!name) {
            m_nUnendedFrom = at;
            return std::nullopt;
        }
        m_kept = m_entries.Keep(*name);
        m_nKeptAt = at;
        return m_kept;
    }

private:
    CBinaryInput& m_in;
    CEntryList& m_entries;
    std::string m_strSpill;
    std::optional<std::uint64_t> m_nKeptAt; // where the string kept last starts
    std::string_view m_kept;
    std::optional<std::uint64_t> m_nUnendedFrom; // where a name without a NUL starts
};

bool LongNamesInFileOrder(const std::vector<CoffPublicSymbol>& symbols) {
    std::uint64_t last = 0;
    for (const CoffPublicSymbol& symbol : symbols) {
        if (!symbol.m_bLong)
            continue;
        if (symbol.m_nLongNameAt < last)
            return false;
        last = symbol.m_nLongNameAt;
    }
    return true;
}

// The long names of a table whose string table stands in another order
// (often sorted to share suffixes): read in file order, so that a window that
// only moves forward reads each part of the table once and each string is
// kept once, and held until they are taken in table order.
class CLongNameStore {
public:
    CLongNameStore(CBinaryInput& in, const std::vector<CoffPublicSymbol>& symbols,
                   CEntryList& entries) {
        std::vector<std::pair<std::uint64_t, std::size_t>> order; // position, index
        for (const CoffPublicSymbol& symbol : symbols) {
            if (symbol.m_bLong)
                order.emplace_back(symbol.m_nLongNameAt, order.size());
        }
        std::sort(order.begin(), order.end());
        m_names.resize(order.size());
        CKeptLongNames kept(in, entries);
        for (const auto& [at, index] : order)
            m_names[index] = kept.Get(at);
    }

    // The long name of the table's `index`-th symbol with a long name.
    std::optional<std::string_view> Get(std::size_t index) const { return m_names[index]; }

private:
    std::vector<std::optional<std::string_view>> m_names;
};

// Names the entries in table order; `longName(k, symbol)` gives the name of
// the k-th symbol with a long name. Names that are too long are reported to
// `longNames`, when there is one.
template <class LongNameOf>
bool AddEntries(const std::vector<CoffPublicSymbol>& symbols, CEntryList& entries,
                CDiagnosticSink* longNames, LongNameOf longName) {
    std::size_t k = 0;
    for (const CoffPublicSymbol& symbol : symbols) {
        if (!symbol.m_bLong) {
            // Eight characters at most: never too long.
            CNameDef& entry = entries.Add();
            entry.SetName(symbol.m_shortName.data(), static_cast<int>(symbol.m_shortName.size()));
            entry.SetData(symbol.m_bData);
            continue;
        }
        const std::optional<std::string_view> name = longName(k++, symbol);
        if (!name)
            return false;
        CNameDef& entry = entries.Add();
        entry.SetSharedName(*name);
        entry.SetData(symbol.m_bData);
        if (longNames != nullptr)
            ReportLongName(entry, *longNames);
    }
    return true;
}

// Room for a usual object's public symbols at once; a damaged count asks for
// no more than a window's records.
std::vector<CoffPublicSymbol> ReservedSymbols(const CoffTables& tables) {
    std::vector<CoffPublicSymbol> symbols;
    symbols.reserve(std::min<std::size_t>(tables.m_nSymbolCount, PublicsReserved));
    return symbols;
}

bool NameEntries(CBinaryInput& in, const std::vector<CoffPublicSymbol>& symbols,
                 CEntryList& entries, CDiagnosticSink* longNames) {
    bool named = false;
    if (LongNamesInFileOrder(symbols)) {
        CKeptLongNames kept(in, entries);
        named = AddEntries(symbols, entries, longNames,
                           [&kept](std::size_t, const CoffPublicSymbol& symbol) {
                               return kept.Get(symbol.m_nLongNameAt);
                           });
    } else {
        const CLongNameStore store(in, symbols, entries);
        named =
            AddEntries(symbols, entries, longNames,
                       [&store](std::size_t k, const CoffPublicSymbol&) { return store.Get(k); });
    }
    return named;
}

} // namespace

bool AddPublicNames(CBinaryInput& in, const CoffTables& tables, CEntryList& entries,
                    CDiagnosticSink& sink) {
    std::vector<CoffPublicSymbol> symbols = ReservedSymbols(tables);
    const bool complete = ScanSymbols(in, tables, symbols);
    return NameEntries(in, symbols, entries, &sink) && complete;
}

bool AddTodayNames(CBinaryInput& in, const CoffTables& tables, const CCoffSections& sections,
                   CEntryList& entries) {
    std::vector<CoffPublicSymbol> symbols = ReservedSymbols(tables);
    const bool complete = ScanTodaySymbols(in, tables, sections, symbols);
    return NameEntries(in, symbols, entries, nullptr) && complete;
}
