/*
 * Assembles COFF objects and archives in memory as byte strings. The object builder's calls only
 * collect records, section bytes and header overrides; its Bytes then lays out the header, the
 * section bytes, the symbol records and the string table, in that order. The archive builder
 * instead appends finished members at once, so the order of calls is the order in the file. Bytes
 * changes neither builder, so more can be added after it and the result taken again.
 */
#include "support/CoffBuilder.h"

#include "support/LittleEndian.h"

#include <algorithm>
#include <utility>

CoffObjectBuilder& CoffObjectBuilder::Add(Record record, std::int16_t section,
                                          std::uint8_t storageClass) {
    record.m_nSection = section;
    record.m_nClass = storageClass;
    m_records.push_back(std::move(record));
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::Machine(std::uint16_t machine) {
    m_nMachine = machine;
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::Symbol(const std::string& name, std::int16_t section,
                                             std::uint8_t storageClass) {
    if (name.size() > 8)
        return LongSymbol(name, section, storageClass);
    Record record;
    record.m_strShort = name;
    // A name of exactly 8 characters fills the field and gets no NUL; "_main" gets three.
    record.m_strShort.resize(8, '\0');
    return Add(std::move(record), section, storageClass);
}

CoffObjectBuilder& CoffObjectBuilder::LongSymbol(const std::string& name, std::int16_t section,
                                                 std::uint8_t storageClass) {
    Record record;
    record.m_longName = name;
    return Add(std::move(record), section, storageClass);
}

CoffObjectBuilder& CoffObjectBuilder::SymbolAtOffset(std::uint32_t offset, std::int16_t section,
                                                     std::uint8_t storageClass) {
    Record record;
    record.m_offset = offset;
    return Add(std::move(record), section, storageClass);
}

CoffObjectBuilder& CoffObjectBuilder::Aux(const std::string& bytes) {
    std::string aux = bytes;
    aux.resize(18, '\0');
    // Needs a symbol added before it, as the bytes go to the last record. Input longer than 18
    // bytes is cut by the resize above.
    m_records.back().m_aux.push_back(aux);
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::SectionData(const std::string& bytes) {
    m_strSections += bytes;
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::StringTableBytes(const std::string& bytes) {
    m_strStringTail += bytes;
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::SymbolCount(std::uint32_t count) {
    m_symbolCount = count;
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::SymbolTablePointer(std::uint32_t pointer) {
    m_pointer = pointer;
    return *this;
}

CoffObjectBuilder& CoffObjectBuilder::ReverseStringTable() {
    m_bReverse = true;
    return *this;
}

// The string table, and each record's offset into it.
std::string CoffObjectBuilder::StringTable(std::vector<std::uint32_t>& offsets) const {
    offsets.assign(m_records.size(), 0);
    std::vector<std::size_t> order(m_records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only the layout is reversed: `offsets` is still indexed by record, so each symbol finds its
    // own name.
    if (m_bReverse)
        std::reverse(order.begin(), order.end());
    std::string strings;
    for (std::size_t i : order) {
        if (!m_records[i].m_longName)
            continue;
        // Offsets count from the table's 4-byte size field, so the first name is at 4. If it has
        // 11 characters, it takes 12 bytes with its NUL and the next name is at 16.
        offsets[i] = static_cast<std::uint32_t>(4 + strings.size());
        strings += *m_records[i].m_longName;
        strings += '\0';
    }
    strings += m_strStringTail;
    // The size includes its own field, so a table without names stores 4.
    return Le32(static_cast<std::uint32_t>(4 + strings.size())) + strings;
}

std::size_t CoffObjectBuilder::StringTableOffset() const {
    std::size_t records = 0;
    for (const Record& record : m_records)
        records += 1 + record.m_aux.size();
    // 20 bytes of header and 18 for each symbol or auxiliary record: one symbol with one auxiliary
    // record and no section data gives 56. Overridden header fields do not change it.
    return 20 + m_strSections.size() + 18 * records;
}

std::string CoffObjectBuilder::Bytes() const {
    std::vector<std::uint32_t> offsets;
    const std::string strings = StringTable(offsets);
    std::string symbols;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record& record = m_records[i];
        // A zero first word marks the name as an offset. An offset given by SymbolAtOffset is used
        // before the computed one, which is 0 for such a record.
        if (record.m_longName || record.m_offset)
            symbols += Le32(0) + Le32(record.m_offset.value_or(offsets[i]));
        else
            symbols += record.m_strShort;
        symbols += Le32(0); // Value
        symbols += Le16(static_cast<std::uint16_t>(record.m_nSection));
        symbols += Le16(0x20); // Type: function
        symbols += static_cast<char>(record.m_nClass);
        // The count is a single byte, so it can state at most 255 auxiliary records.
        symbols += static_cast<char>(record.m_aux.size());
        for (const std::string& aux : record.m_aux)
            symbols += aux;
    }
    // Auxiliary records count as symbols in the header: a symbol with two of them makes 3.
    const auto count = static_cast<std::uint32_t>(symbols.size() / 18);
    // The section count is 1 whatever SectionData was given; the time stamp is 0.
    std::string header = Le16(m_nMachine) + Le16(1) + Le32(0);
    // Overrides change only the stored number; the table itself stays right after the section
    // bytes.
    header += Le32(m_pointer.value_or(static_cast<std::uint32_t>(20 + m_strSections.size())));
    header += Le32(m_symbolCount.value_or(count));
    header += Le16(0) + Le16(0);
    return header + m_strSections + symbols + strings;
}

std::string ArchiveMemberHeader(const std::string& name, const std::string& size,
                                const std::string& end) {
    auto field = [](std::string text, std::size_t width) {
        // Cuts as well as pads, so the header is 60 bytes (16 + 12 + 6 + 6 + 8 + 10 + 2) even when
        // a test passes an overlong field.
        text.resize(width, ' ');
        return text;
    };
    return field(name, 16) + field("0", 12) + field("0", 6) + field("0", 6) + field("644", 8) +
           field(size, 10) + field(end, 2);
}

CoffArchiveBuilder& CoffArchiveBuilder::LinkerMembers() {
    LinkerMember();
    // The second linker member: member count, then symbol count, both 0.
    return Member("/", Le32(0) + Le32(0));
}

CoffArchiveBuilder& CoffArchiveBuilder::LinkerMember() {
    // The symbol count (big-endian, 0) and no symbols.
    return Member("/", std::string(4, '\0'));
}

CoffArchiveBuilder& CoffArchiveBuilder::LongNamesMember(const std::string& names) {
    return Member("//", names);
}

CoffArchiveBuilder& CoffArchiveBuilder::Member(const std::string& name, const std::string& data) {
    return Member(ArchiveMember(name, data));
}

CoffArchiveBuilder& CoffArchiveBuilder::Member(const ArchiveMember& member) {
    // The computed size leaves out the pad byte: 5 bytes of data store "5" and take up 6.
    const std::string size =
        member.m_strSize.empty() ? std::to_string(member.m_strData.size()) : member.m_strSize;
    m_strBody += ArchiveMemberHeader(member.m_strName, size, member.m_strEnd) + member.m_strData;
    // Padding goes by the real data, not by a size the test made up, so the next header starts at
    // an even offset unless m_bPad is off.
    if (member.m_bPad && member.m_strData.size() % 2 != 0)
        m_strBody += '\n';
    return *this;
}

CoffArchiveBuilder& CoffArchiveBuilder::Raw(const std::string& bytes) {
    m_strBody += bytes;
    return *this;
}

CoffArchiveBuilder& CoffArchiveBuilder::Signature(const std::string& signature) {
    m_strSignature = signature;
    return *this;
}

std::string CoffArchiveBuilder::Bytes() const {
    // The signature is joined on only here, so Signature may be called at any point of the chain.
    return m_strSignature + m_strBody;
}

std::string CoffObjectOf(const std::vector<std::string>& names) {
    CoffObjectBuilder builder;
    for (const std::string& name : names)
        builder.Symbol(name);
    return builder.Bytes();
}
