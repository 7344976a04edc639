#include "platform/InputFile.h"

#include <sys/stat.h>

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

bool SeekFile(std::FILE* file, std::uint64_t position) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}
