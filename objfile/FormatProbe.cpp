#include "objfile/FormatProbe.h"

#include "platform/InputFile.h"

std::string ReadLeadingBytes(const std::string& name, std::size_t count) {
    const FilePtr file = OpenForReading(name, /*binary=*/false);
    if (!file)
        return {};
    std::string bytes(count, '\0');
    bytes.resize(std::fread(bytes.data(), 1, count, file.get()));
    return bytes;
}
