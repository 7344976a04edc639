// Opening existing files for reading. A name that names a folder does not
// open as a file, and opening never creates a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `name` for reading, in binary or in text mode; null when the file
// cannot be opened or is a folder.
FilePtr OpenForReading(const std::string& name, bool binary);

// Up to `count` bytes from the start of `name`, read in text mode as the
// format tests read them; none when the file cannot be opened, or with
// `rejectFolder` is a folder. One open and one read, nothing buffered.
std::optional<std::string> ReadFileStart(const std::string& name, std::size_t count,
                                         bool rejectFolder);

// A file opened for its reading: open in binary mode, and up to `count`
// bytes of its start read as ReadFileStart reads them (without rejecting a
// folder, which gives none). Where text mode reads the bytes that binary
// mode reads (every host but Windows), one open gives both; a folder or a
// file that cannot be opened gives no bytes and no file. On Windows the
// start comes from an open of its own and the file is left to the reader to
// open (null).
struct CFileWithStart {
    FilePtr m_file;
    std::string m_strStart;
};
CFileWithStart OpenWithStart(const std::string& name, std::size_t count);

// Reads up to `count` bytes at the absolute position `at`; gives how many
// were read (fewer at the end of the file or after an error). Does not use
// or move the stream's position on hosts that read at a position directly.
std::size_t ReadAt(std::FILE* file, std::uint64_t at, void* buffer, std::size_t count);

// Moves a stream to an absolute byte position of a file of any size.
bool SeekFile(std::FILE* file, std::uint64_t position);

// True when `name` names an existing folder.
bool IsFolder(const std::string& name);

// What makes a file the same file under any of its names, links included:
// the device and the inode on POSIX hosts, the volume serial number and the
// file index on Windows.
struct FileIdentity {
    std::uint64_t m_nVolume = 0;
    std::uint64_t m_nIndex = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file that `name` opens; none when it cannot be opened.
std::optional<FileIdentity> GetFileIdentity(const std::string& name);
