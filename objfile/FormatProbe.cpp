/*
 * Turns a source's leading bytes into a reader: TestFormats maps bytes already read to a
 * SourceFormat, and MakeReader builds the matching CObjectFile and gives it the run's rules. No
 * state is kept between the calls, so the format and the rules have to be passed on by the caller.
 */
#include "objfile/FormatProbe.h"

#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffKinds.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"

std::string ReadLeadingBytes(const std::string& name, std::size_t count) {
    return ReadFileStart(name, count, /*rejectFolder=*/false).value_or(std::string());
}

SourceFormat TestFormats(std::string_view start, const CRunRules& rules) {
    if (IsCoffObjectStart(start))
        return SourceFormat::CoffObject;
    if (IsRoffObjectStart(start))
        return SourceFormat::RoffObject;
    if (IsCoffArchiveStart(start))
        return SourceFormat::CoffArchive;
    // Tested last, so that no start of the three changes its format.
    if (rules.m_bToday && HasCoffSignature(BytesOf(start)))
        return SourceFormat::CoffObject;
    return SourceFormat::None;
}

namespace {
std::unique_ptr<CObjectFile> NewReader(SourceFormat format, const CFileName& name) {
    switch (format) {
    case SourceFormat::CoffObject:
        return std::make_unique<CCoffObjectFile>(name);
    case SourceFormat::RoffObject:
        return std::make_unique<CRoffObjectFile>(name);
    case SourceFormat::CoffArchive:
        return std::make_unique<CCoffArchiveFile>(name);
    case SourceFormat::None:
        break;
    }
    // Reached for None. The switch has no default label, so a compiler that checks enum switches
    // can point out a format added without a reader.
    return nullptr;
}
} // namespace

std::unique_ptr<CObjectFile> MakeReader(SourceFormat format, const CFileName& name,
                                        const CRunRules& rules) {
    std::unique_ptr<CObjectFile> reader = NewReader(format, name);
    // The rules go in before the caller can start a read, which already depends on them.
    if (reader)
        reader->SetRules(rules);
    return reader;
}
