/*
 * Text gathers in one buffer, made on first need, and leaves it through Drain and Hand for a
 * stream or a string. Write and Claim come here only when their inline fast path finds no buffer
 * or too little room. A failed stream write is remembered in m_bFailed; later text is then
 * dropped, and Flush reports the failure.
 */
#include "platform/TextWriter.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

void CTextWriter::WriteLine() {
    Write(LineEnd);
}

void CTextWriter::Hand(const char* data, std::size_t size) {
    if (size == 0 || m_bFailed)
        return;
    if (m_pText != nullptr)
        m_pText->append(data, size);
    else if (std::fwrite(data, 1, size, m_pStream) != size)
        m_bFailed = true;
}

void CTextWriter::Drain() {
    Hand(m_pBuffer.get(), m_nUsed);
    // Emptied even when the write failed, so that later writes still find room.
    m_nUsed = 0;
}

void CTextWriter::WriteDirect(std::string_view text) {
    Drain();
    Hand(text.data(), text.size());
}

void CTextWriter::WriteLarge(std::string_view text) {
    if (text.size() > Capacity) {
        // Too long for any buffer.
        WriteDirect(text);
        return;
    }
    // The claim may drain and reset m_nUsed, so the size is added only afterwards.
    std::memcpy(ClaimAfterDrain(text.size()), text.data(), text.size());
    m_nUsed += text.size();
}

char* CTextWriter::ClaimAfterDrain(std::size_t count) {
    if (!m_pBuffer)
        m_pBuffer = std::make_unique_for_overwrite<char[]>(Capacity);
    // With 262000 of the 262144 bytes used, a claim of 200 drains first and starts at offset 0.
    if (count > Capacity - m_nUsed)
        Drain();
    return m_pBuffer.get() + m_nUsed;
}

bool CTextWriter::Flush() {
    Drain();
    if (!m_bFailed && m_pStream != nullptr && std::fflush(m_pStream) != 0)
        m_bFailed = true;
    return !m_bFailed;
}

namespace {
// The line ends are written by CTextWriter itself, so the console streams
// run in binary mode on Windows too.
std::FILE* Binary(std::FILE* stream) {
#if defined(_WIN32)
    _setmode(_fileno(stream), _O_BINARY);
#endif
    return stream;
}
} // namespace

CTextWriter& CTextWriter::StandardOutput() {
    static CTextWriter writer(Binary(stdout));
    return writer;
}

CTextWriter& CTextWriter::StandardError() {
    static CTextWriter writer(Binary(stderr));
    return writer;
}

void WriteLine(CTextWriter& out) {
    out.WriteLine();
}

void WriteText(CTextWriter& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
        out.Write(text.substr(start, nl - start));
        WriteLine(out);
    }
    out.Write(text.substr(start));
}
