// Test-side builders of OMF objects and OMF libraries, byte for byte:
//
//     OmfObjectBuilder().Theadr("hello.asm").Pubdef({"_main", "_exit"}).Modend().Bytes()
//     OmfLibraryBuilder(16).Module(first).Module(second).Bytes()
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace omf {
inline constexpr std::uint8_t Theadr = 0x80;
inline constexpr std::uint8_t Lheadr = 0x82;
inline constexpr std::uint8_t Comment = 0x88;
inline constexpr std::uint8_t Modend = 0x8A;
inline constexpr std::uint8_t Modend32 = 0x8B;
inline constexpr std::uint8_t Extdef = 0x8C;
inline constexpr std::uint8_t Pubdef = 0x90;
inline constexpr std::uint8_t Pubdef32 = 0x91;
inline constexpr std::uint8_t Lnames = 0x96;
inline constexpr std::uint8_t Segdef = 0x98;
inline constexpr std::uint8_t Ledata = 0xA0;
inline constexpr std::uint8_t Lpubdef = 0xB6;
inline constexpr std::uint8_t LibraryHeader = 0xF0;
inline constexpr std::uint8_t LibraryEnd = 0xF1;
} // namespace omf

enum class OmfChecksum { Correct, Zero, Wrong };

struct OmfPublic {
    std::string m_strName;
    std::uint32_t m_nOffset = 0;
    std::uint16_t m_nType = 0; // type index: two bytes from 0x80 on
};

struct OmfPubdef {
    std::vector<OmfPublic> m_names;
    bool m_b32 = false; // PUBDEF32, with 4-byte offsets
    std::uint16_t m_nGroup = 0;
    std::uint16_t m_nSegment = 1; // 0 puts a base frame before the names
    std::uint16_t m_nFrame = 0;
    OmfChecksum m_checksum = OmfChecksum::Correct;
};

// An OMF index: one byte below 0x80, else two.
std::string OmfIndex(std::uint16_t value);
// One record: type, length (contents + 1), contents, checksum byte.
std::string OmfRecord(std::uint8_t type, const std::string& contents,
                      OmfChecksum checksum = OmfChecksum::Correct);
// The contents of a PUBDEF or PUBDEF32 record (without the checksum byte).
std::string OmfPubdefContents(const OmfPubdef& record);

class OmfObjectBuilder {
public:
    OmfObjectBuilder& Theadr(const std::string& moduleName);
    OmfObjectBuilder& Lheadr(const std::string& moduleName);
    OmfObjectBuilder& Pubdef(const OmfPubdef& record);
    // A PUBDEF of segment 1 with these names.
    OmfObjectBuilder& Pubdef(const std::vector<std::string>& names);
    OmfObjectBuilder& Record(std::uint8_t type, const std::string& contents,
                             OmfChecksum checksum = OmfChecksum::Correct);
    OmfObjectBuilder& Modend(bool is32 = false);
    OmfObjectBuilder& Raw(const std::string& bytes);

    std::string Bytes() const { return m_strBytes; }

private:
    std::string m_strBytes;
};

class OmfLibraryBuilder {
public:
    // The page size is the length of the header record in all (16 to 32768
    // in real libraries).
    explicit OmfLibraryBuilder(std::uint16_t pageSize = 16) : m_nPageSize(pageSize) {}
    // A module, starting on a page boundary.
    OmfLibraryBuilder& Module(const std::string& bytes);

    // The header record, the modules, the end record.
    std::string Bytes() const;

private:
    std::uint16_t m_nPageSize;
    std::vector<std::string> m_modules;
};
