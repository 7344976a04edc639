#include "platform/FileSize.h"

std::optional<std::uint64_t> GetFileSize(std::FILE* file) {
#if defined(_WIN32)
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const __int64 size = _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t size = ftello(file);
#endif
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}
