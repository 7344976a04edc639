// One OMF record as the OMF reader holds it: type and length from the 3-byte
// record header, and for a record whose contents are read, a buffer with
// the contents and the checksum byte. The buffer is reused from record to
// record and grows to the longest record read.
#pragma once

#include "objfile/Endian.h"

#include <cstdint>
#include <vector>

struct RoffRecord {
    std::uint8_t m_nType = 0;
    std::uint16_t m_nLength = 0; // the bytes after the header, checksum included
    std::vector<std::uint8_t> m_data;

    // Takes the record's contents and checksum byte (m_nLength bytes).
    void SetData(ByteSpan bytes) { m_data.assign(bytes.begin(), bytes.end()); }
    // The contents without the checksum byte.
    ByteSpan Contents() const;

    // A zero checksum byte passes unsummed; any other makes the bytes of the
    // whole record sum to 0 modulo 256. A record of length 0 has no checksum
    // byte and fails.
    bool ChecksumOk() const;
};
