// Test-side builders of COFF objects and COFF libraries ("!<arch>" archives),
// byte for byte, with every field that a test may want to get wrong:
//
//     CoffObjectBuilder().Symbol("_main").Symbol("_extern", 0).Bytes()
//     CoffArchiveBuilder().LinkerMembers().LongNamesMember()
//         .Member("a.obj/", objectBytes).Bytes()
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace coff {
inline constexpr std::uint16_t I386 = 0x014C;
inline constexpr std::uint16_t R3000 = 0x0162;
inline constexpr std::uint16_t R4000 = 0x0166;
inline constexpr std::uint16_t Alpha = 0x0184;
inline constexpr std::uint16_t Amd64 = 0x8664;

inline constexpr std::uint8_t External = 2;
inline constexpr std::uint8_t Static = 3;
inline constexpr std::uint8_t Label = 6;
inline constexpr std::uint8_t Function = 101;
inline constexpr std::uint8_t File = 103;
inline constexpr std::uint8_t WeakExternal = 105;

inline constexpr std::int16_t Undefined = 0;
inline constexpr std::int16_t Absolute = -1;
inline constexpr std::int16_t Debug = -2;
} // namespace coff

class CoffObjectBuilder {
public:
    CoffObjectBuilder& Machine(std::uint16_t machine);
    // A symbol record; a name longer than 8 characters goes to the string
    // table, a shorter one into the record (padded with NUL bytes).
    CoffObjectBuilder& Symbol(const std::string& name, std::int16_t section = 1,
                              std::uint8_t storageClass = coff::External);
    // A symbol whose name goes to the string table whatever its length.
    CoffObjectBuilder& LongSymbol(const std::string& name, std::int16_t section = 1,
                                  std::uint8_t storageClass = coff::External);
    // A symbol whose Name field holds a zero word and `offset`, wherever it
    // points.
    CoffObjectBuilder& SymbolAtOffset(std::uint32_t offset, std::int16_t section = 1,
                                      std::uint8_t storageClass = coff::External);
    // An auxiliary record of the symbol before it: `bytes` padded with NUL
    // bytes to 18; the symbol's NumberOfAuxSymbols counts it.
    CoffObjectBuilder& Aux(const std::string& bytes = {});
    // Bytes between the header and the symbol table, where sections would be.
    CoffObjectBuilder& SectionData(const std::string& bytes);
    // Bytes at the end of the string table, inside its size.
    CoffObjectBuilder& StringTableBytes(const std::string& bytes);
    // Header fields as stored instead of the true ones.
    CoffObjectBuilder& SymbolCount(std::uint32_t count);
    CoffObjectBuilder& SymbolTablePointer(std::uint32_t pointer);
    // Lays the string table out in the reverse order of the symbols.
    CoffObjectBuilder& ReverseStringTable();

    std::string Bytes() const;
    // Offset (from the object's start) of the string table's size field.
    std::size_t StringTableOffset() const;

private:
    struct Record {
        std::string m_strShort;                // an 8-byte Name field, or
        std::optional<std::string> m_longName; // a name of the string table, or
        std::optional<std::uint32_t> m_offset; // a given string-table offset
        std::int16_t m_nSection = 0;
        std::uint8_t m_nClass = 0;
        std::vector<std::string> m_aux;
    };
    // Appends a symbol record with its section number and storage class.
    CoffObjectBuilder& Add(Record record, std::int16_t section, std::uint8_t storageClass);
    std::string StringTable(std::vector<std::uint32_t>& offsets) const;

    std::uint16_t m_nMachine = coff::I386;
    std::vector<Record> m_records;
    std::string m_strSections;
    std::string m_strStringTail;
    std::optional<std::uint32_t> m_symbolCount;
    std::optional<std::uint32_t> m_pointer;
    bool m_bReverse = false;
};

// An object whose symbols are the names, all defined externals in section 1.
std::string CoffObjectOf(const std::vector<std::string>& names);

// One archive member as a test wants it; the fields left empty are made
// right from the data.
struct ArchiveMember {
    ArchiveMember(std::string name, std::string data, std::string size = {})
        : m_strName(std::move(name)), m_strData(std::move(data)), m_strSize(std::move(size)) {}

    std::string m_strName; // the Name field, blank-padded to 16
    std::string m_strData;
    std::string m_strSize;        // the Size field as stored, when not empty
    std::string m_strEnd = "`\n"; // the end-of-header marker
    bool m_bPad = true;           // a pad byte after data of odd size
};

class CoffArchiveBuilder {
public:
    // The first and the second linker member, both named "/".
    CoffArchiveBuilder& LinkerMembers();
    // One linker member, as LLVM's and GNU's archivers write it.
    CoffArchiveBuilder& LinkerMember();
    CoffArchiveBuilder& LongNamesMember(const std::string& names = "a_long_member_name.obj/\n");
    CoffArchiveBuilder& Member(const std::string& name, const std::string& data);
    CoffArchiveBuilder& Member(const ArchiveMember& member);
    // Bytes appended as they are: a broken header, garbage.
    CoffArchiveBuilder& Raw(const std::string& bytes);
    CoffArchiveBuilder& Signature(const std::string& signature);

    std::string Bytes() const;

private:
    std::string m_strSignature = "!<arch>\n";
    std::string m_strBody;
};

// A 60-byte member header with the given Name, Size and end fields.
std::string ArchiveMemberHeader(const std::string& name, const std::string& size,
                                const std::string& end = "`\n");
