#include "platform/FileSize.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

std::optional<std::uint64_t> GetFileSize(std::FILE* file) {
#if defined(_WIN32)
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const __int64 size = _ftelli64(file);
#else
    // A regular file's size costs one status call; other files are measured
    // by seeking to their end.
    struct stat info {};
    if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode))
        return static_cast<std::uint64_t>(info.st_size);
    if (fseeko(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t size = ftello(file);
#endif
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}
