// The public names of one COFF symbol table: every external symbol (storage
// class 2) defined in a section of the object (section number above 0), in
// table order. Auxiliary records are tested like any other record.
#pragma once

#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One public symbol, before it becomes an export entry.
struct CoffPublicSymbol {
    std::array<char, 8> m_shortName{}; // the record's Name field, for a short name
    std::uint64_t m_nLongNameAt = 0;   // where a long name stands in the file
    bool m_bLong = false;
};

struct CoffPublicNames {
    // In table order, up to the end of the table or to where the end of the
    // file cuts it short.
    std::vector<CoffPublicSymbol> m_symbols;
    // The long names of those symbols, in table order; none for one that the
    // end of the file cuts short.
    std::vector<std::optional<std::string>> m_longNames;
    // False when the end of the file cuts the table short.
    bool m_bComplete = true;
};

CoffPublicNames CollectPublicNames(CBinaryInput& in, const CoffTables& tables);
