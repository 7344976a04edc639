// The reader of OMF object files and OMF libraries: every name of the
// public-names records (PUBDEF, PUBDEF32) becomes an export entry, in record
// order; every other record is stepped over. A library is read module after
// module into the one entry list.
#pragma once

#include "objfile/ObjectFile.h"
#include "objfile/RoffRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

class CRoffObjectFile : public CObjectFile {
    DECLARE_RUNTIME_CLASS(CRoffObjectFile)

public:
    explicit CRoffObjectFile(const CFileName& name);

    // Reads from the start of the input's region (the file) up to the
    // module end of an object or the end record of a library. False after a
    // failure: error 10 for a wrong first record or a record that the end
    // of the file cuts short, error 5 for a bad checksum, no message for a
    // record longer than 4096 bytes.
    bool ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) override;

    // Appends one entry per name of a verified PUBDEF or PUBDEF32 record. A
    // name whose bytes, offset or type index would run past the checksum
    // byte ends the record's names. Error 4096 for each name that is too
    // long, unless today's rules (`today`) take long names.
    static void ReadPubdef(const RoffRecord& record, CEntryList& entries, CDiagnosticSink& sink,
                           bool today = false);

private:
    // Reads the 3-byte header at `at` into `record`; error 10 when the file
    // ends first or the first record of the file is of a wrong type.
    bool ReadHeader(CBinaryInput& in, std::uint64_t at, bool first, RoffRecord& record,
                    CDiagnosticSink& sink);
    // Reads the contents of the public-names record at `at`, tests its
    // checksum (error 5) and appends its names.
    bool ReadPublics(CBinaryInput& in, std::uint64_t at, RoffRecord& record, CEntryList& entries,
                     CDiagnosticSink& sink);
};

// True when the file's first bytes begin a THEADR, an LHEADR or a library
// header record.
bool IsRoffObjectStart(std::string_view start);
