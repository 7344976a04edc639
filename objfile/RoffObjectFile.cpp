/*
 * Walks the records of an OMF object or library by their length fields and turns public names into
 * export entries. ReadStream drives the loop: ReadHeader fetches type and length, and only
 * public-names records go on to ReadPublics, which loads the contents, verifies the checksum and
 * hands them to ReadPubdef. One record object is refilled on every round. Entries appended before
 * a failure stay in the list, so the caller must look at the result.
 */
#include "objfile/RoffObjectFile.h"

#include "objfile/BinaryInput.h"
#include "objfile/ByteCursor.h"
#include "platform/Diagnostic.h"

IMPLEMENT_RUNTIME_CLASS(CRoffObjectFile, CObjectFile);

namespace {

enum RecordType : std::uint8_t {
    Theadr = 0x80,
    Lheadr = 0x82,
    Modend = 0x8A,
    Modend32 = 0x8B,
    Pubdef = 0x90,
    Pubdef32 = 0x91,
    LibraryHeader = 0xF0,
    LibraryEnd = 0xF1,
};

// Records longer than 4096 bytes in all end the reading.
constexpr std::uint16_t MaxRecordLength = 4093;
constexpr std::uint64_t RecordHeaderSize = 3;

bool IsFirstRecord(std::uint8_t type) {
    return type == Theadr || type == Lheadr || type == LibraryHeader;
}

// An OMF index: one byte below 0x80, else two with the first one's bit 7
// cleared as the high byte.
std::optional<std::uint16_t> ReadIndex(CByteCursor& cursor) {
    // A lone byte 0x05 gives 5, while 0x81 0x05 gives 0x0105, or 261. An exhausted cursor gives
    // none.
    const std::optional<std::uint8_t> first = cursor.Byte();
    if (!first || *first < 0x80)
        return first;
    const std::optional<std::uint8_t> second = cursor.Byte();
    if (!second)
        return std::nullopt;
    return static_cast<std::uint16_t>((*first & 0x7F) << 8 | *second);
}

// Steps over the base group, base segment and, for segment 0, base frame.
bool SkipBase(CByteCursor& cursor) {
    if (!ReadIndex(cursor))
        return false;
    const std::optional<std::uint16_t> segment = ReadIndex(cursor);
    return segment && (*segment != 0 || cursor.Skip(2));
}

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t unit) {
    // The unit must not be zero. With 1300 and 512, 1811 / 512 is 3, giving 1536; an exact
    // multiple stays as it is.
    return (value + unit - 1) / unit * unit;
}

} // namespace

CRoffObjectFile::CRoffObjectFile(const CFileName& name) : CObjectFile(name) {}

void CRoffObjectFile::ReadPubdef(const RoffRecord& record, CEntryList& entries,
                                 CDiagnosticSink& sink, bool today) {
    const std::size_t offsetSize = record.m_nType == Pubdef32 ? 4 : 2;
    CByteCursor cursor(record.Contents());
    if (!SkipBase(cursor))
        return;
    while (const std::optional<std::uint8_t> length = cursor.Byte()) {
        if (*length == 0)
            continue;
        const std::optional<ByteSpan> name = cursor.Take(*length);
        // The offset and type index are stepped over before the name is added, so a cut-off last
        // name leaves no entry. Names already added stay, and ReadPublics still counts the record
        // as read.
        if (!name || !cursor.Skip(offsetSize) || !ReadIndex(cursor))
            return;
        const std::string_view text = AsChars(*name);
        const CNameDef& entry = entries.Add(text.data(), static_cast<int>(text.size()));
        if (!today)
            ReportLongName(entry, sink);
    }
}

bool CRoffObjectFile::ReadHeader(CBinaryInput& in, std::uint64_t at, bool first, RoffRecord& record,
                                 CDiagnosticSink& sink) {
    const auto header = in.ReadFixed<RecordHeaderSize>(CBinaryInput::Window::Records, at);
    if (!header || (first && !IsFirstRecord((*header)[0]))) {
        ReportFormat(sink);
        return false;
    }
    record.m_nType = (*header)[0];
    // The length is little-endian behind the type byte: 80 0E 00 is type 0x80 with 14 bytes to
    // follow.
    record.m_nLength = LoadLe16(header->subspan<1, 2>());
    return true;
}

bool CRoffObjectFile::ReadPublics(CBinaryInput& in, std::uint64_t at, RoffRecord& record,
                                  CEntryList& entries, CDiagnosticSink& sink) {
    const auto data =
        in.Read(CBinaryInput::Window::Records, at + RecordHeaderSize, record.m_nLength);
    if (!data) {
        ReportFormat(sink);
        return false;
    }
    record.SetData(*data);
    // Tested before any name is parsed, so a damaged record adds no entries.
    if (!record.ChecksumOk()) {
        sink.Report(CDiagnostic::Plain(ErrChecksum));
        return false;
    }
    ReadPubdef(record, entries, sink, m_rules.m_bToday);
    return true;
}

bool CRoffObjectFile::ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) {
    RoffRecord record;
    bool inLibrary = false;
    std::uint64_t pageSize = 0;
    const std::uint64_t start = in.GetStart();
    // The loop has no end test of its own: input that runs out before an end record fails in
    // ReadHeader with the format error.
    for (std::uint64_t at = start;;) {
        if (!ReadHeader(in, at, at == start, record, sink))
            return false;
        m_bObjectRead = true;
        if (record.m_nLength > MaxRecordLength)
            return false;
        // Every record must lie inside the region, those passed over too.
        std::uint64_t next = at + RecordHeaderSize + record.m_nLength;
        if (next > in.GetLimit()) {
            ReportFormat(sink);
            return false;
        }
        switch (record.m_nType) {
        case Modend:
        case Modend32:
            if (!inLibrary)
                return true;
            // Modules of a library start on page boundaries.
            next = RoundUp(next, pageSize);
            break;
        case Pubdef:
        case Pubdef32:
            if (!ReadPublics(in, at, record, entries, sink))
                return false;
            break;
        case LibraryHeader:
            inLibrary = true;
            // The header record fills exactly one page: length 509 plus 3 gives 512, so the first
            // module follows it directly.
            pageSize = record.m_nLength + RecordHeaderSize;
            break;
        case LibraryEnd:
            return true;
        default:
            break;
        }
        at = next;
    }
}

bool IsRoffObjectStart(std::string_view start) {
    // Emptiness is tested first because start[0] needs a byte. ReadHeader applies the same type
    // test to the first record.
    return !start.empty() && IsFirstRecord(static_cast<std::uint8_t>(start[0]));
}
