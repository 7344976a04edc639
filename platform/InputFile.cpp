#include "platform/InputFile.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

bool IsFolder(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FilePtr OpenForReading(const std::string& name, bool binary) {
#if defined(_WIN32)
    if (name.empty() || IsFolder(name))
        return nullptr;
    return FilePtr(std::fopen(name.c_str(), binary ? "rb" : "r"));
#else
    if (name.empty())
        return nullptr;
    FilePtr file(std::fopen(name.c_str(), binary ? "rb" : "r"));
    struct stat info {};
    if (!file || ::fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode))
        return nullptr;
    // Every reader reads through buffers of its own; a stream buffer would
    // only copy the bytes once more and cost a status call per file.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
#endif
}

std::optional<std::string> ReadFileStart(const std::string& name, std::size_t count,
                                         bool rejectFolder) {
#if defined(_WIN32)
    FilePtr file;
    if (rejectFolder) {
        file = OpenForReading(name, /*binary=*/false);
    } else if (!name.empty()) {
        // A folder that opens at all gives no bytes.
        file.reset(std::fopen(name.c_str(), "r"));
    }
    if (!file)
        return std::nullopt;
    std::string bytes(count, '\0');
    bytes.resize(std::fread(bytes.data(), 1, count, file.get()));
    return bytes;
#else
    // The calls that fopen and an unbuffered fread make, without a stream:
    // many sources are accepted on several threads at once, and every open
    // and close of a stream takes the process's lock of the stream list.
    // A folder that opens at all gives no bytes.
    if (name.empty())
        return std::nullopt;
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (rejectFolder && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
#endif
}

CFileWithStart OpenWithStart(const std::string& name, std::size_t count) {
    CFileWithStart opened;
#if defined(_WIN32)
    if (std::optional<std::string> start = ReadFileStart(name, count, /*rejectFolder=*/false))
        opened.m_strStart = std::move(*start);
#else
    opened.m_file = OpenForReading(name, /*binary=*/true);
    if (opened.m_file) {
        // Read as the format tests read, from the stream: the readers read
        // at positions of their own.
        opened.m_strStart.resize(count);
        opened.m_strStart.resize(
            std::fread(opened.m_strStart.data(), 1, count, opened.m_file.get()));
    }
#endif
    return opened;
}

std::size_t ReadAt(std::FILE* file, std::uint64_t at, void* buffer, std::size_t count) {
#if defined(_WIN32)
    if (!SeekFile(file, at))
        return 0;
    return std::fread(buffer, 1, count, file);
#else
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(fileno(file), bytes + got, count - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
#endif
}

bool SeekFile(std::FILE* file, std::uint64_t position) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

std::optional<FileIdentity> GetFileIdentity(const std::string& name) {
    if (name.empty())
        return std::nullopt;
#if defined(_WIN32)
    // No access asked for: the identity of a file that is open elsewhere
    // can be read too. Without backup semantics a folder does not open,
    // which makes it no command file, as on other hosts.
    const HANDLE handle =
        CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
#else
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
#endif
}
