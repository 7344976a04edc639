/*
 * Works on the buffer filled by SetData, whose last byte is the checksum.
 */
#include "objfile/RoffRecord.h"

#include <numeric>

ByteSpan RoffRecord::Contents() const {
    const ByteSpan data(m_data);
    return data.empty() ? data : data.first(data.size() - 1);
}

bool RoffRecord::ChecksumOk() const {
    // Also ensures that back() below has a byte to look at.
    if (m_nLength == 0 || m_data.size() != m_nLength)
        return false;
    if (m_data.back() == 0)
        return true;
    // Type 0x90 and length 0x0102 start the sum at 0x90 + 0x02 + 0x01 = 0x93, so the buffer must
    // add 0x6D modulo 256.
    const unsigned header = m_nType + (m_nLength & 0xFFU) + (m_nLength >> 8);
    const unsigned sum = std::accumulate(m_data.begin(), m_data.end(), header);
    return (sum & 0xFFU) == 0;
}
