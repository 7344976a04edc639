// The abstract base of the three readers. One reader is one module of the
// output: it holds the source file's name and the export entries found in it,
// and carries the operations through which the application numbers the
// entries and writes them out.
#pragma once

#include "exports/EntryList.h"
#include "exports/NameDef.h"
#include "platform/FileName.h"
#include "platform/Object.h"
#include "platform/RunRules.h"
#include "settings/BuildSettings.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBinaryInput;
class CDiagnosticSink;
class CReferenceLookup;
class CTextWriter;

class CObjectFile : public CObject {
    DECLARE_RUNTIME_CLASS(CObjectFile)

public:
    explicit CObjectFile(const CFileName& name);
    ~CObjectFile() override;

    // Opens the file and reads it once (error 2 when it cannot be opened),
    // reporting to `sink`.
    void Read(CDiagnosticSink& sink);
    // Reads `file`, already open in binary mode for this reader; when it is
    // null, opens the file as Read(sink).
    void Read(std::FILE* file, CDiagnosticSink& sink);
    // Reads `in` (a file or bytes in memory) within its region into this
    // reader's entries, reporting to `sink`.
    void Read(CBinaryInput& in, CDiagnosticSink& sink);

    // Numbering and output, the same for every reader.
    virtual void NumberEntries(settings::Ordinal& next);
    // Each entry met is a step of progress reported to `sink`.
    virtual void ApplyReference(CReferenceLookup& ref, settings::Ordinal& next,
                                CDiagnosticSink& sink);
    // The module's heading and entry lines, with the /V comments of the
    // reader's rules.
    virtual void WriteEntries(CTextWriter& out, int verbose, int win32) const;

    // Reads the open input within its region (the whole file, or a library
    // member) and appends one entry per public name; false after a failure,
    // which has been reported to `sink`.
    virtual bool ReadStream(CBinaryInput& in, CEntryList& entries, CDiagnosticSink& sink) = 0;

    // The name shown in messages and in the module heading.
    const std::string& GetFileName() const { return m_strFileName; }
    // The name the file is opened by.
    const std::string& GetOpenName() const { return m_strOpenName; }
    const CEntryList& GetEntries() const { return m_entries; }
    // Whether the reading met an object of the DLL (a COFF object or library
    // member of the DLL's machine, an OMF object), whether or not it defines
    // a public name; not when the source was passed over as a whole.
    bool ReadAnObject() const { return m_bObjectRead; }
    // Takes out the entries that get no export line (CEntryList::RemoveIf).
    template <class Drop> void DropEntries(Drop drop) { m_entries.RemoveIf(drop); }

    // The rules the reading and the writing follow; none (the old rules)
    // unless set.
    void SetRules(const CRunRules& rules) { m_rules = rules; }

protected:
    // Error 10 for this file.
    void ReportFormat(CDiagnosticSink& sink) const;

    std::string m_strFileName;
    std::string m_strOpenName;
    CEntryList m_entries;
    CRunRules m_rules;
    bool m_bObjectRead = false;
};

// The entry lists of `readers`, in order, as the reference index takes them.
std::vector<const CEntryList*>
EntryListsOf(const std::vector<std::unique_ptr<CObjectFile>>& readers);

// Error 4096 for an entry just named when its name is longer than
// CNameDef::MaxNameLength; the entry keeps the whole name.
void ReportLongName(const CNameDef& entry, CDiagnosticSink& sink);
