// The reader of 32-bit COFF object files: every external symbol that the
// object defines becomes an export entry, in symbol-table order. It reads
// within the input's region, the object's offsets counting from its start,
// so that the library reader can use it for each member.
#pragma once

#include "objfile/ObjectFile.h"
#include "objfile/PassedOver.h"

#include <string>
#include <string_view>

class CCoffObjectFile : public CObjectFile {
    DECLARE_RUNTIME_CLASS(CCoffObjectFile)

public:
    explicit CCoffObjectFile(const CFileName& name);

    // Reads the object that fills the input's region. False, with error
    // 10, when it is not an object of an accepted machine or the end of the
    // region cuts it short; the entries found before stay.
    // Under today's rules an object that is not the DLL's (bitcode, an
    // import member, another machine, an anonymous object) is passed over
    // with warning 4102 instead.
    bool ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) override;

protected:
    // Today's rules: reads the object that fills the input's region, or
    // counts it in `passed` when it is not the DLL's. False, with error 10,
    // when it is damaged: too short for its kind, or cut by its region.
    bool ReadTodayObject(CBinaryInput& in, CEntryList& entries, CPassedOver& passed,
                         CDiagnosticSink& sink);
};

// True when the file's first bytes begin with an accepted COFF machine type.
bool IsCoffObjectStart(std::string_view start);
