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
