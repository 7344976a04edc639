#include "objfile/ObjectFile.h"

#include "app/Diagnostics.h"
#include "objfile/BinaryInput.h"
#include "platform/InputFile.h"

IMPLEMENT_RUNTIME_CLASS(CObjectFile, CObject);

CObjectFile::CObjectFile(const CFileName& name)
    : m_strFileName(name.m_strShown), m_strOpenName(name.m_strTyped) {}

CObjectFile::~CObjectFile() = default;

void CObjectFile::Read() {
    const FilePtr file = OpenForReading(m_strOpenName, /*binary=*/true);
    if (!file) {
        Report(ErrInputFile, GetFileName());
        return;
    }
    CBinaryInput in(file.get());
    // Failures have been reported; the entries found before one are kept.
    static_cast<void>(ReadStream(in, m_entries));
}
