#include "platform/LineReader.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t BufferSize = 1 << 16;

bool EndsRun(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// The length of the run of characters at `run`, at most `most`, before the
// first line feed, carriage return or NUL. Eight characters at a time are
// passed over while none of them is below 14, where those three lie.
std::size_t OrdinaryRun(const char* run, std::size_t most) {
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    std::size_t length = 0;
    for (std::uint64_t word; length + 8 <= most; length += 8) {
        std::memcpy(&word, run + length, 8);
        const std::uint64_t low = (word - 14 * Ones) & ~word & Highs;
        if (low != 0) {
            // The lowest flag marks the word's first byte below 14 exactly
            // (a borrow only flags bytes above it).
            if constexpr (std::endian::native == std::endian::little)
                length += static_cast<std::size_t>(std::countr_zero(low)) / 8;
            break;
        }
    }
    while (length < most && !EndsRun(run[length]))
        ++length;
    return length;
}
} // namespace

CLineReader::CLineReader(FilePtr file) : m_file(std::move(file)), m_buffer(BufferSize) {}

bool CLineReader::Refill() {
    m_nBufferStart += m_nFilled;
    m_nNext = 0;
    m_nFilled = m_file ? std::fread(m_buffer.data(), 1, m_buffer.size(), m_file.get()) : 0;
    return m_nFilled > 0;
}

int CLineReader::Peek() {
    if (m_nNext == m_nFilled && !Refill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_nNext]);
}

bool CLineReader::TakeLineEnd() {
    int c = Peek();
    if (c == '\n') {
        Advance();
        return true;
    }
    if (c != '\r')
        return false;
    // A carriage return counts only directly before a line feed; look one
    // byte ahead without losing the position.
    const std::uint64_t position = Tell();
    Advance();
    if (Peek() == '\n') {
        Advance();
        return true;
    }
    Seek(position);
    return false;
}

void CLineReader::SkipRestOfLine() {
    for (int c; (c = Peek()) != -1;) {
        Advance();
        if (c == '\n')
            return;
    }
    m_bAtEnd = true;
}

bool CLineReader::AppendLine(std::string& line) {
    bool any = false;
    while (true) {
        if (TakeLineEnd())
            return true;
        const int c = Peek();
        if (c == -1) {
            m_bAtEnd = true;
            return any;
        }
        any = true;
        if (c == '\0') {
            SkipRestOfLine();
            return true;
        }
        if (c == '\r') { // a carriage return that ends no line
            line += '\r';
            Advance();
            continue;
        }
        // The run of ordinary characters that is buffered.
        const char* run = m_buffer.data() + m_nNext;
        const std::size_t length = OrdinaryRun(run, m_nFilled - m_nNext);
        line.append(run, length);
        m_nNext += length;
    }
}

bool CLineReader::ReadLineView(std::string_view& line, std::string& scratch) {
    // A run of ordinary characters that the buffer holds up to its line end
    // (LF or CR LF) is the line as it stands.
    const char* run = m_buffer.data() + m_nNext;
    const std::size_t room = m_nFilled - m_nNext;
    const std::size_t length = OrdinaryRun(run, room);
    if (length < room) {
        std::size_t end = 0;
        if (run[length] == '\n')
            end = 1;
        else if (run[length] == '\r' && length + 1 < room && run[length + 1] == '\n')
            end = 2;
        if (end != 0) {
            line = std::string_view(run, length);
            m_nNext += length + end;
            return true;
        }
    }
    scratch.clear();
    const bool any = AppendLine(scratch);
    line = scratch;
    return any;
}

void CLineReader::Seek(std::uint64_t position) {
    m_bAtEnd = false;
    if (position >= m_nBufferStart && position <= m_nBufferStart + m_nFilled) {
        m_nNext = static_cast<std::size_t>(position - m_nBufferStart);
        return;
    }
    if (m_file)
        SeekFile(m_file.get(), position);
    m_nBufferStart = position;
    m_nFilled = 0;
    m_nNext = 0;
}

bool ReadAllLines(const std::string& name, std::vector<std::string>& lines) {
    FilePtr file = OpenForReading(name, true);
    if (!file)
        return false;
    CLineReader reader(std::move(file));
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return true;
}
