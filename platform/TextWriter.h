// Buffered text output to a C stream. Lines end with the host's line end,
// written by WriteLine; what reaches the system and when is decided by
// Flush, so that a large .DEF file costs few system calls.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CTextWriter {
public:
    explicit CTextWriter(std::FILE* stream) : m_pStream(stream) {}
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;
    ~CTextWriter() { Flush(); }

    void Write(std::string_view text) {
        m_strBuffer.append(text);
        if (m_strBuffer.size() >= FlushThreshold)
            Flush();
    }
    void Write(char c) { Write(std::string_view(&c, 1)); }
    // Ends a line with the host's line end.
    void WriteLine();
    // Hands the buffered text to the system; false once any write failed.
    bool Flush();
    bool Failed() const { return m_bFailed; }

    // The process's standard output and standard error.
    static CTextWriter& StandardOutput();
    static CTextWriter& StandardError();

    static constexpr std::string_view LineEnd =
#if defined(_WIN32)
        "\r\n";
#else
        "\n";
#endif

private:
    static constexpr std::size_t FlushThreshold = 1 << 16;
    std::FILE* m_pStream;
    std::string m_strBuffer;
    bool m_bFailed = false;
};
