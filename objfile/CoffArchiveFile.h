// The reader of COFF object libraries ("!<arch>" archives). It walks the
// members, steps over the special ones (linker members, long names) by
// their names and reads every other member with the COFF object reader,
// within the member's declared size, so that the names of all members land
// in the library's one entry list.
#pragma once

#include "objfile/CoffObjectFile.h"

#include <string>
#include <string_view>

class CCoffArchiveFile : public CCoffObjectFile {
    DECLARE_RUNTIME_CLASS(CCoffArchiveFile)

public:
    explicit CCoffArchiveFile(const CFileName& name);

    // False, with error 10, when the signature is wrong or a member is not
    // a COFF object whose tables lie inside it; the walk ends quietly at the
    // end of the file or at a header whose end marker is wrong. Under
    // today's rules a library that does not end after a whole member (or
    // whose symbol index names a member past its end) is damaged: false,
    // with error 10, the names of the members before the damage kept.
    bool ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) override;
};

// True when the file's first bytes are "!<arch>\n".
bool IsCoffArchiveStart(std::string_view start);
