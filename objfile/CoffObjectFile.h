// The reader of 32-bit COFF object files: every external symbol that the
// object defines becomes an export entry, in symbol-table order. It reads
// relative to the input's position, so that the library reader can use it
// for each member.
#pragma once

#include "objfile/ObjectFile.h"

#include <string>
#include <string_view>

class CCoffObjectFile : public CObjectFile {
    DECLARE_RUNTIME_CLASS(CCoffObjectFile)

public:
    explicit CCoffObjectFile(const CFileName& name);

    // Reads the object that begins at the input's position. False, with
    // error 10, when it is not an object of an accepted machine or the end
    // of the file cuts it short; the entries found before stay.
    bool ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) override;
};

// True when the file's first bytes begin with an accepted COFF machine type.
bool IsCoffObjectStart(std::string_view start);
