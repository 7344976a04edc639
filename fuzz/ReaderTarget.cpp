// One reader and the format tests on any bytes, read in memory. Compiled
// once per reader, with ORDSMITH_FUZZ_FORMAT naming its SourceFormat. The
// reader runs whatever the tests say, as the library reader runs the object
// reader on members that no test has looked at.
#include "FuzzSupport.h"
#include "objfile/BinaryInput.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "platform/Diagnostic.h"
#include "platform/TextWriter.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    static_cast<void>(TestFormats(bytes.substr(0, LeadingByteCount)));

    const std::unique_ptr<CObjectFile> made =
        MakeReader(SourceFormat::ORDSMITH_FUZZ_FORMAT, CFileName::Same("input.obj"));
    CObjectFile& reader = *made;
    CDiagnosticList diagnostics;
    CBinaryInput in(ByteSpan(data, size));
    reader.Read(in, diagnostics);
    for (const auto& entry : reader.GetEntries()) {
        const std::string_view name = entry->GetName();
        // Every name comes from the file's bytes and ends at a NUL.
        fuzz::Expect(name.size() <= size, "a name longer than the file");
        fuzz::Expect(name.find('\0') == std::string::npos, "a NUL inside a name");
        fuzz::Expect(entry->GetOrdinal() == 0, "an ordinal from reading alone");
    }
    CTextWriter out(fuzz::NullStream());
    reader.WriteEntries(out, /*verbose=*/0, /*win32=*/1);
    reader.WriteEntries(out, /*verbose=*/0, /*win32=*/0);
    return 0;
}
