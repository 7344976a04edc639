/*
 * Builds OMF objects and libraries as plain byte strings. The calls of the object builder end in
 * Record or Raw, which append to one string in call order; nothing checks that order or adds a
 * missing record, so a test can form a malformed object. The library builder keeps its modules
 * apart and lays them out on page boundaries when Bytes is called.
 */
#include "support/OmfBuilder.h"

#include "support/LittleEndian.h"

#include <numeric>

std::string OmfIndex(std::uint16_t value) {
    if (value < 0x80)
        return std::string(1, static_cast<char>(value));
    // The first byte holds the flag 0x80 and the high seven bits, the second the low eight: 0x1234
    // becomes 92 34. The value must stay below 0x8000, because bit 15 would fall on the flag.
    return {static_cast<char>(0x80 | (value >> 8)), static_cast<char>(value & 0xFF)};
}

std::string OmfRecord(std::uint8_t type, const std::string& contents, OmfChecksum checksum) {
    std::string record(1, static_cast<char>(type));
    // The length counts the checksum byte but not the type or itself, and it is 16 bits wide, so
    // contents may hold at most 65534 bytes.
    record += Le16(static_cast<std::uint16_t>(contents.size() + 1));
    record += contents;
    const unsigned sum =
        std::accumulate(record.begin(), record.end(), 0U, [](unsigned total, char c) {
            return total + static_cast<unsigned char>(c);
        });
    // Makes the sum of the whole record 0 modulo 256: an end record F1 01 00 sums to F2, so its
    // checksum is 0E. The outer mask turns 0x100 into 0 when the sum is already 0.
    const auto right = static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF);
    switch (checksum) {
    case OmfChecksum::Correct:
        return record + right;
    case OmfChecksum::Zero:
        return record + '\0';
    case OmfChecksum::Wrong:
        break;
    }
    // Wrong and not zero: the right byte plus one, or 1 where that is 0.
    return record + (right == '\xFF' ? '\x01' : static_cast<char>(right + 1));
}

// A name takes one length byte, so it may have at most 255 characters. "_main" with the default
// fields gives 00 01, 05, the five characters, 00 00 and 00: group, segment, length, name, offset,
// type. Without m_b32 only the low 16 bits of the offset are stored.
std::string OmfPubdefContents(const OmfPubdef& record) {
    std::string contents = OmfIndex(record.m_nGroup) + OmfIndex(record.m_nSegment);
    if (record.m_nSegment == 0)
        contents += Le16(record.m_nFrame);
    for (const OmfPublic& name : record.m_names) {
        contents += static_cast<char>(name.m_strName.size());
        contents += name.m_strName;
        contents +=
            record.m_b32 ? Le32(name.m_nOffset) : Le16(static_cast<std::uint16_t>(name.m_nOffset));
        contents += OmfIndex(name.m_nType);
    }
    return contents;
}

OmfObjectBuilder& OmfObjectBuilder::Theadr(const std::string& moduleName) {
    return Record(omf::Theadr, static_cast<char>(moduleName.size()) + moduleName);
}

OmfObjectBuilder& OmfObjectBuilder::Lheadr(const std::string& moduleName) {
    return Record(omf::Lheadr, static_cast<char>(moduleName.size()) + moduleName);
}

OmfObjectBuilder& OmfObjectBuilder::Pubdef(const OmfPubdef& record) {
    return Record(record.m_b32 ? omf::Pubdef32 : omf::Pubdef, OmfPubdefContents(record),
                  record.m_checksum);
}

OmfObjectBuilder& OmfObjectBuilder::Pubdef(const std::vector<std::string>& names) {
    OmfPubdef record;
    for (const std::string& name : names)
        record.m_names.push_back({name});
    return Pubdef(record);
}

OmfObjectBuilder& OmfObjectBuilder::Record(std::uint8_t type, const std::string& contents,
                                           OmfChecksum checksum) {
    m_strBytes += OmfRecord(type, contents, checksum);
    return *this;
}

OmfObjectBuilder& OmfObjectBuilder::Modend(bool is32) {
    // Module type 0: not a main module, no start address.
    return Record(is32 ? omf::Modend32 : omf::Modend, std::string(1, '\0'));
}

OmfObjectBuilder& OmfObjectBuilder::Raw(const std::string& bytes) {
    m_strBytes += bytes;
    return *this;
}

OmfLibraryBuilder& OmfLibraryBuilder::Module(const std::string& bytes) {
    m_modules.push_back(bytes);
    return *this;
}

std::string OmfLibraryBuilder::Bytes() const {
    // Rounds the size up to a multiple of the page: with pages of 16, 20 bytes become 32, and 32
    // stay 32.
    auto pad = [this](std::string& bytes) {
        bytes.resize((bytes.size() + m_nPageSize - 1) / m_nPageSize * m_nPageSize, '\0');
    };
    // Dictionary offset and size are not read; the flags byte is 0.
    std::string header(static_cast<std::size_t>(m_nPageSize - 4), '\0');
    // Type, length and checksum take the other 4 bytes, so this record fills the first page
    // exactly and the first module needs no padding before it. The page size must be at least 4.
    std::string bytes = OmfRecord(omf::LibraryHeader, header);
    for (const std::string& module : m_modules) {
        bytes += module;
        pad(bytes);
    }
    return bytes + OmfRecord(omf::LibraryEnd, std::string());
}
