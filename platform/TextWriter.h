// Buffered text output to a C stream, or to a string in memory. Lines end
// with the host's line end, written by WriteLine; what reaches the system
// and when is decided by Flush, so that a large .DEF file costs few system
// calls.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class CTextWriter {
public:
    // The buffer; a text is handed to the system when it would not fit.
    static constexpr std::size_t Capacity = std::size_t{256} << 10;

    explicit CTextWriter(std::FILE* stream) : m_pStream(stream) {}
    // Appends to `text`, which outlives the writer.
    explicit CTextWriter(std::string& text) : m_pText(&text) {}
    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;
    ~CTextWriter() { Flush(); }

    void Write(std::string_view text) {
        if (text.empty())
            return; // an empty view may hold no address at all
        if (m_pBuffer && text.size() <= Capacity - m_nUsed) {
            std::memcpy(m_pBuffer.get() + m_nUsed, text.data(), text.size());
            m_nUsed += text.size();
        } else {
            WriteLarge(text);
        }
    }
    // Ends a line with the host's line end.
    void WriteLine();
    // Writes `text` after what is buffered, past the buffer: this asks for no
    // memory, even before the first write has made the buffer.
    void WriteDirect(std::string_view text);
    // Room for `count` characters (at most Capacity) at the end of the
    // buffer; Commit then says where the written text ends. Lets a caller
    // format straight into the buffer.
    char* Claim(std::size_t count) {
        if (m_pBuffer && count <= Capacity - m_nUsed)
            return m_pBuffer.get() + m_nUsed;
        return ClaimAfterDrain(count);
    }
    void Commit(const char* end) { m_nUsed = static_cast<std::size_t>(end - m_pBuffer.get()); }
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
    // The slow path of Write: the first write, a full buffer, a long text.
    void WriteLarge(std::string_view text);
    // The slow path of Claim.
    char* ClaimAfterDrain(std::size_t count);
    // Writes the buffered text to the stream, without flushing the stream.
    void Drain();

    // Writes what is given to the stream or the text.
    void Hand(const char* data, std::size_t size);

    std::FILE* m_pStream = nullptr;
    std::string* m_pText = nullptr;
    std::unique_ptr<char[]> m_pBuffer; // allocated by the first write
    std::size_t m_nUsed = 0;
    bool m_bFailed = false;
};

// Ends one line of a diagnostic or of the .DEF output.
void WriteLine(CTextWriter& out);
// Writes a text whose line feeds become line ends; the last piece is left
// without one.
void WriteText(CTextWriter& out, std::string_view text);
