#include "platform/TextWriter.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

void CTextWriter::WriteLine() {
    Write(LineEnd);
}

bool CTextWriter::Flush() {
    if (!m_strBuffer.empty() && !m_bFailed) {
        if (std::fwrite(m_strBuffer.data(), 1, m_strBuffer.size(), m_pStream) != m_strBuffer.size())
            m_bFailed = true;
    }
    m_strBuffer.clear();
    if (!m_bFailed && std::fflush(m_pStream) != 0)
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
