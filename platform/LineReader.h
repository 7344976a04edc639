// Line reading from text files (command, module, header and reference files).
// A line ends at a line feed, which is not part of it; a carriage return
// directly before the line feed is dropped first, on every host. A line is
// read whole, however long. A NUL byte ends a line's text; the rest of the
// line, up to its line feed, is passed over.
#pragma once

#include "platform/InputFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLineReader {
public:
    explicit CLineReader(FilePtr file);

    // Reads the next line into `line`. False when the end of the file came
    // before any character.
    bool ReadLine(std::string& line) {
        line.clear();
        return AppendLine(line);
    }
    // The same, appending the line to what `line` already holds.
    bool AppendLine(std::string& line);
    // The same line as a view: into the reader's buffer when the line lies
    // there whole and needs no change (the usual case), else into `scratch`.
    // The view lasts until the next read.
    bool ReadLineView(std::string_view& line, std::string& scratch);
    // True once a read has met the end of the file.
    bool AtEnd() const { return m_bAtEnd; }

    // Byte position of the next character to read.
    std::uint64_t Tell() const { return m_nBufferStart + m_nNext; }
    // Moves to a byte position and clears the end state.
    void Seek(std::uint64_t position);

private:
    // The next byte without consuming it; -1 at the end of the file.
    int Peek();
    void Advance() { ++m_nNext; }
    bool Refill();
    // Consumes a line end (LF or CR LF) if one is next.
    bool TakeLineEnd();
    void SkipRestOfLine();

    FilePtr m_file;
    std::vector<char> m_buffer;
    std::size_t m_nFilled = 0;
    std::size_t m_nNext = 0;
    std::uint64_t m_nBufferStart = 0;
    bool m_bAtEnd = false;
};

// Reads every line of a file (command and module files); false when the
// file cannot be opened.
bool ReadAllLines(const std::string& name, std::vector<std::string>& lines);
