#include "objfile/FormatProbe.h"

#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"

std::string ReadLeadingBytes(const std::string& name, std::size_t count) {
    return ReadFileStart(name, count, /*rejectFolder=*/false).value_or(std::string());
}

SourceFormat TestFormats(std::string_view start) {
    if (IsCoffObjectStart(start))
        return SourceFormat::CoffObject;
    if (IsRoffObjectStart(start))
        return SourceFormat::RoffObject;
    if (IsCoffArchiveStart(start))
        return SourceFormat::CoffArchive;
    return SourceFormat::None;
}
