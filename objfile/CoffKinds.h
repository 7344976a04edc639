// What an object file or library member holds, told from its first bytes:
// the machine and the header of a COFF object (the 20-byte header or the
// big-object header of /bigobj and -mbig-obj), a short import member of an
// import library, or LLVM bitcode of link-time optimisation. Also the facts
// of a big object's header and of one symbol record of either layout, and
// whether a public symbol is exported as code or as data.
#pragma once

#include "objfile/Endian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

enum class CoffMachine : std::uint8_t {
    I386,      // 0x014C
    MipsR3000, // 0x0162
    MipsR4000, // 0x0166
    Alpha,     // 0x0184
    Amd64,     // 0x8664
    Arm64,     // 0xAA64
    Arm64Ec,   // 0xA641, ARM64 code that runs beside x64 code
    Arm64X,    // 0xA64E, ARM64 and ARM64EC in one object
    Foreign,   // another machine of the format: ARM, IA-64, PowerPC, RISC-V ...
    Other,     // no machine of the format
};

// The machine of a header's Machine field.
CoffMachine ClassifyMachine(std::uint16_t machine);

// Whether objects of `machine` are the DLL's: AMD64 and ARM64 for a 64-bit
// target, else Intel 386, MIPS R3000, MIPS R4000 and Alpha AXP.
bool IsDllMachine(CoffMachine machine, bool win64);

enum class CoffLayout : std::uint8_t {
    TooShort,       // fewer bytes than the layout the first ones announce
    Ordinary,       // the 20-byte COFF file header
    BigObject,      // Sig1 0, Sig2 0xFFFF, Version 2 or above, the big-object class id
    ShortImport,    // Sig1 0, Sig2 0xFFFF, Version 0: one import of an import library
    Anonymous,      // Sig1 0, Sig2 0xFFFF, any other version or class id
    Bitcode,        // 'B' 'C' 0xC0 0xDE: LLVM bitcode
    BitcodeWrapper, // 0x0B17C0DE: LLVM bitcode in its wrapper header
};

// The most leading bytes ClassifyCoffStart looks at: up to the end of the
// big-object class id.
inline constexpr std::size_t CoffKindPrefixSize = 28;

struct CoffKind {
    CoffLayout m_eLayout = CoffLayout::TooShort;
    // For Ordinary, BigObject and ShortImport, else Other.
    CoffMachine m_eMachine = CoffMachine::Other;
    std::uint16_t m_nMachine = 0;

    bool operator==(const CoffKind&) const = default;
};

// The kind of the object or member whose first bytes are `start` (all of a
// shorter one). An Ordinary kind says only that the first bytes are no other
// layout; its machine tells whether they are an object of a known machine.
CoffKind ClassifyCoffStart(ByteSpan start);

// True when the first bytes announce a kind that ClassifyCoffStart tells,
// whether or not the rest of its header follows: the bitcode magic, Sig1 0
// and Sig2 0xFFFF, or a machine of the format in the first two bytes. The
// format test of today's rules; the reader tells the kind.
bool HasCoffSignature(ByteSpan start);

// The bytes of a short import member that its 20-byte header announces:
// the header and SizeOfData; none when `header` is shorter.
std::optional<std::uint64_t> ShortImportSize(ByteSpan header);

// The big-object header: Sig1, Sig2, Version, Machine, TimeDateStamp, the
// 16-byte class id, SizeOfData, Flags, MetaDataSize, MetaDataOffset, then
// the section count, symbol table offset and symbol count, 32 bits each.
inline constexpr std::size_t BigObjectHeaderSize = 56;
// Symbol records (and their auxiliary records) of a big object.
inline constexpr std::size_t BigObjectSymbolSize = 20;
// Those of an ordinary object.
inline constexpr std::size_t CoffSymbolSize = 18;

struct BigObjectFacts {
    CoffMachine m_eMachine = CoffMachine::Other;
    std::uint32_t m_nSectionCount = 0;
    // Offsets from the start of the object.
    std::uint32_t m_nSymbolsAt = 0;
    std::uint32_t m_nSymbolCount = 0;
    // The string table follows the symbols; 64 bits, so it cannot wrap.
    std::uint64_t m_nStringsAt = 0;
    // Section headers follow the 56-byte header.
    std::uint64_t m_nSectionsAt = BigObjectHeaderSize;

    bool operator==(const BigObjectFacts&) const = default;
};

// The facts of the big-object header at the start of `bytes`; none when the
// bytes are shorter than the header or are not a big object.
std::optional<BigObjectFacts> ReadBigObjectHeader(ByteSpan bytes);

// The last section number of an ordinary object; the numbers above it are
// reserved (0xFFFF absolute, 0xFFFE debug) and read as negative.
inline constexpr std::uint16_t LastOrdinarySection = 0xFEFF;

// One symbol record's fields after its 8-byte name.
struct SymbolRecordFacts {
    std::uint32_t m_nValue = 0;
    // 16 bits in an ordinary object, widened: the reserved numbers 0xFF00
    // and above are negative (-1 absolute, -2 debug), the others not.
    std::int32_t m_nSection = 0;
    std::uint16_t m_nType = 0;
    std::uint8_t m_nStorageClass = 0;
    std::uint8_t m_nAuxCount = 0;

    bool operator==(const SymbolRecordFacts&) const = default;
};

// The size of each symbol record (and auxiliary record) of the layout.
constexpr std::size_t SymbolRecordSize(bool bBigObject) {
    return bBigObject ? BigObjectSymbolSize : CoffSymbolSize;
}

// The Name field that starts a symbol record of either layout: the name
// itself, NUL-padded, when it has eight characters or fewer; else four zero
// bytes and the offset of the name in the string table.
using SymbolNameField = std::span<const std::uint8_t, 8>;

// The Name field of `record`, a whole record of either layout.
inline SymbolNameField NameFieldOf(ByteSpan record) {
    return record.first<8>();
}

// The offset of the name in the string table when `field` names a long
// name; none when it holds the name.
inline std::optional<std::uint32_t> LongNameOffset(SymbolNameField field) {
    if (LoadLe32(field.first<4>()) != 0)
        return std::nullopt;
    return LoadLe32(field.subspan<4, 4>());
}

// The facts of the symbol record at the start of `record`: 18 bytes in an
// ordinary object, 20 in a big one; none when `record` is shorter. Inline:
// it is read for every record of every symbol table.
inline std::optional<SymbolRecordFacts> ReadSymbolRecord(ByteSpan record, bool bBigObject) {
    if (record.size() < SymbolRecordSize(bBigObject))
        return std::nullopt;
    // After the name and the value both layouts differ only in the width of
    // the section number.
    const auto fixed = record.first<CoffSymbolSize>();
    SymbolRecordFacts facts;
    facts.m_nValue = LoadLe32(fixed.subspan<8, 4>());
    ByteSpan rest = record.subspan(14);
    if (bBigObject) {
        facts.m_nSection = static_cast<std::int32_t>(LoadLe32(record.subspan<12, 4>()));
        rest = record.subspan(16);
    } else {
        const std::uint16_t section = LoadLe16(fixed.subspan<12, 2>());
        facts.m_nSection = section <= LastOrdinarySection
                               ? std::int32_t{section}
                               : std::int32_t{static_cast<std::int16_t>(section)};
    }
    facts.m_nType = LoadLe16(rest.first<2>());
    facts.m_nStorageClass = rest[2];
    facts.m_nAuxCount = rest[3];
    return facts;
}

// How a public symbol is exported: data exports get DATA on their line.
enum class ExportKind : std::uint8_t { Code, Data };

// IMAGE_SCN_CNT_CODE of a section header's Characteristics.
inline constexpr std::uint32_t SectionHoldsCode = 0x20;

// Code when the symbol lies in a section (number above 0) whose
// characteristics hold IMAGE_SCN_CNT_CODE; data otherwise: a common symbol
// (section 0), an absolute symbol, a symbol of a data section. Assemblers
// write Type 0 for labels of code, so the section tells; the Type field
// (0x20 in its complex part: a function) is used only when the section's
// characteristics are unknown (`characteristics` none: a section number past
// the object's section table).
inline ExportKind ClassifyExport(std::int32_t section, std::uint16_t type,
                                 std::optional<std::uint32_t> characteristics) {
    // The complex part of the type (bits 4 and 5): 2 is a function.
    constexpr std::uint16_t FunctionType = 0x20;
    if (section <= 0)
        return ExportKind::Data;
    if (characteristics)
        return (*characteristics & SectionHoldsCode) != 0 ? ExportKind::Code : ExportKind::Data;
    return (type & 0x30) == FunctionType ? ExportKind::Code : ExportKind::Data;
}
