// The COFF file header: which machines are read, and where an object's symbol
// table, string table and section headers lie.
#pragma once

#include "objfile/BinaryInput.h"
#include "objfile/CoffKinds.h"

#include <cstdint>
#include <optional>

// Intel 386, MIPS R3000, MIPS R4000 and Alpha AXP.
bool IsCoffMachine(std::uint16_t machine);

// Absolute file positions of one object's tables.
struct CoffTables {
    std::uint64_t m_nSymbolsAt = 0;
    std::uint32_t m_nSymbolCount = 0;
    std::uint64_t m_nStringsAt = 0;
    // 20-byte symbol records with 32-bit section numbers.
    bool m_bBigObject = false;
};

// Reads the 20-byte header of the object that begins at `base`; none when
// the header is cut short by the end of the file or names another machine.
std::optional<CoffTables> ReadCoffHeader(CBinaryInput& in, std::uint64_t base);

// What today's rules read of an object's headers: its tables and its
// section headers.
struct CoffObjectHeaders {
    CoffTables m_tables;
    std::uint64_t m_nSectionsAt = 0;
    std::uint32_t m_nSectionCount = 0;
};

// Reads the header of the ordinary or big object (`layout`) that begins at
// `base`, whatever its machine; none when the region cuts it short.
std::optional<CoffObjectHeaders> ReadObjectHeaders(CBinaryInput& in, std::uint64_t base,
                                                   CoffLayout layout);
