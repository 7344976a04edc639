// The COFF file header: which machines are read, and where an object's symbol
// table and string table lie.
#pragma once

#include "objfile/BinaryInput.h"

#include <cstdint>
#include <optional>

// Intel 386, MIPS R3000, MIPS R4000 and Alpha AXP.
bool IsCoffMachine(std::uint16_t machine);

// Absolute file positions of one object's tables.
struct CoffTables {
    std::uint64_t m_nSymbolsAt = 0;
    std::uint32_t m_nSymbolCount = 0;
    std::uint64_t m_nStringsAt = 0;
};

// Reads the 20-byte header of the object that begins at `base`; none when
// the header is cut short by the end of the file or names another machine.
std::optional<CoffTables> ReadCoffHeader(CBinaryInput& in, std::uint64_t base);
