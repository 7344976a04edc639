// Opening existing files for reading. A name that names a folder does not
// open as a file, and opening never creates a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `name` for reading, in binary or in text mode; null when the file
// cannot be opened or is a folder.
FilePtr OpenForReading(const std::string& name, bool binary);

// Moves a stream to an absolute byte position of a file of any size.
bool SeekFile(std::FILE* file, std::uint64_t position);

// True when `name` names an existing folder.
bool IsFolder(const std::string& name);
