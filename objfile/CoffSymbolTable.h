// The public names of one COFF symbol table: every external symbol (storage
// class 2) defined in a section of the object (section number above 0), in
// table order. Auxiliary records are tested like any other record.
#pragma once

#include "objfile/BinaryInput.h"
#include "objfile/CoffHeader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One public name before it becomes an export entry.
struct CoffPublicName {
    std::array<char, 8> m_shortName{}; // the record's Name field, for a short name
    std::uint64_t m_nLongNameAt = 0;   // where a long name stands in the file
    bool m_bLong = false;
    bool m_bRead = false; // the long name was read in full
    std::string m_strLongName;
};

// Appends the public names of the table to `names` and reads their long
// names. False when the end of the file cuts the table short; `names` then
// holds the names of the records before the cut. A long name that the end
// of the file cuts short is left unread.
bool CollectPublicNames(CBinaryInput& in, const CoffTables& tables,
                        std::vector<CoffPublicName>& names);
