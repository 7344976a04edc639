#include "objfile/ObjectFile.h"

#include "objfile/BinaryInput.h"
#include "platform/Diagnostic.h"
#include "platform/InputFile.h"

IMPLEMENT_RUNTIME_CLASS(CObjectFile, CObject);

CObjectFile::CObjectFile(const CFileName& name)
    : m_strFileName(name.m_strShown), m_strOpenName(name.m_strTyped) {}

CObjectFile::~CObjectFile() = default;

void CObjectFile::Read(CDiagnosticSink& sink) {
    const FilePtr file = OpenForReading(m_strOpenName, /*binary=*/true);
    if (!file) {
        sink.Report(CDiagnostic::WithText(ErrInputFile, GetFileName()));
        return;
    }
    CBinaryInput in(file.get());
    // Failures have been reported; the entries found before one are kept.
    static_cast<void>(ReadStream(in, m_entries, sink));
}

void CObjectFile::ReportFormat(CDiagnosticSink& sink) const {
    sink.Report(CDiagnostic::WithText(ErrFormat, GetFileName()));
}

void ReportLongName(const CNameDef& entry, CDiagnosticSink& sink) {
    if (entry.IsTooLong())
        sink.Report(
            CDiagnostic::WithNumber(ErrNameTooLong, CNameDef::MaxNameLength, entry.GetName()));
}
