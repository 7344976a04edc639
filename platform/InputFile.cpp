#include "platform/InputFile.h"

#include <sys/stat.h>

bool IsFolder(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FilePtr OpenForReading(const std::string& name, bool binary) {
    if (name.empty() || IsFolder(name))
        return nullptr;
    return FilePtr(std::fopen(name.c_str(), binary ? "rb" : "r"));
}

bool SeekFile(std::FILE* file, std::uint64_t position) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}
