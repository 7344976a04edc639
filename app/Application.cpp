#include "app/Application.h"

#include "app/Diagnostics.h"
#include "exports/OrdinalNumbering.h"
#include "exports/ReferenceIndex.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"
#include "platform/SafeOutputFile.h"
#include "platform/TextWriter.h"
#include "platform/UpperCase.h"

IMPLEMENT_RUNTIME_CLASS(CApplication, CObject);

CApplication::CApplication(int count, const char* const* words) {
    std::vector<CFileName> list;
    for (int i = 0; i < count; ++i)
        list.push_back({words[i], ToUpper(words[i])});
    ParseArguments(list);
    CheckSettings(count > 0);
}

CApplication::~CApplication() = default;

void CApplication::CheckSettings(bool anyWord) {
    if (m_bMaintain != 0 && m_strReferenceFile.IsEmpty()) {
        m_strReferenceFile = m_strOutputFile;
        if (m_strReferenceFile.IsEmpty())
            Report(ErrNoReference);
    }
    bool showUsage = false;
    if (m_sources.empty() && m_bRun != 0) {
        if (anyWord)
            Report(ErrNoSources);
        else
            showUsage = true;
        m_bRun = 0;
    } else if (m_bRun == 0) {
        showUsage = true;
    }
    if (showUsage) {
        ShowBanner();
        ShowUsage();
    }
}

namespace {
int FormatKind(const CObjectFile& reader) {
    return reader.IsKindOf(RUNTIME_CLASS(CRoffObjectFile)) ? TargetWin16 : TargetWin32;
}
} // namespace

void CApplication::ReadSources() {
    for (const CFileName& name : m_sources) {
        // The format is tested again as the file is read: the reader is
        // the one for what the file holds now, none when it passes no test.
        std::unique_ptr<CObjectFile> reader = MakeReader(
            TestFormats(ReadLeadingBytes(name.m_strTyped, LeadingByteCount), m_rules), name,
            m_rules);
        if (!reader)
            continue;
        // A 64-bit DLL is made from COFF objects as a Win32 one is.
        const int target = m_nTarget == TargetWin64 ? TargetWin32 : m_nTarget;
        if (target != TargetUnset && target != FormatKind(*reader))
            Report(WarnFormatMismatch, name.m_strShown);
        m_readers.push_back(std::move(reader));
        m_readers.back()->Read(StandardDiagnostics());
    }
}

void CApplication::NumberOrdinals() {
    settings::Ordinal next = m_nFirstOrdinal;
    if (m_bMaintain != 0 && !m_strReferenceFile.IsEmpty()) {
        FilePtr file = OpenForReading(m_strReferenceFile.m_strTyped, true);
        if (!file) {
            Report(WarnReferenceFile, m_strReferenceFile.m_strShown);
        } else {
            CReferenceIndex ref(std::move(file), EntryListsOf(m_readers));
            for (auto& reader : m_readers)
                reader->ApplyReference(ref, next);
            CTextWriter::StandardError().Flush();
        }
    }
    for (auto& reader : m_readers) {
        reader->NumberEntries(next);
        if (next != 0)
            next = AddPadding(next, m_nPadding);
    }
}

void CApplication::DecideTarget() {
    if (m_nTarget == TargetUnset && !m_readers.empty())
        m_nTarget = FormatKind(*m_readers.front());
}

void CApplication::Run() {
    if (m_bNoBanner == 0 && !m_strOutputFile.IsEmpty())
        ShowBanner();
    ReadSources();
    if (m_nFirstOrdinal > 0)
        NumberOrdinals();
    std::vector<std::string> preserved;
    ReadPreservedHeader(preserved);
    DecideTarget();
    WriteOutput(preserved);
    CTextWriter::StandardError().Flush();
    CTextWriter::StandardOutput().Flush();
}

void CApplication::WriteDefText(CTextWriter& out, const std::vector<std::string>& preserved) {
    WriteHeader(out, preserved);
    WriteExports(out);
}

// The output file is written beside its final place and moved over it only
// when all of it was written; on any failure the previous output stays as it
// was and the whole text goes to standard output instead.
void CApplication::WriteOutput(const std::vector<std::string>& preserved) {
    if (m_strOutputFile.IsEmpty()) {
        WriteDefText(CTextWriter::StandardOutput(), preserved);
        return;
    }
    CSafeOutputFile file(m_strOutputFile.m_strTyped);
    if (file.Create()) {
        bool written = false;
        {
            CTextWriter out(file.Stream());
            WriteDefText(out, preserved);
            written = out.Flush();
        }
        if (written && file.Commit())
            return;
    }
    file.Discard();
    Report(ErrOutputFile, m_strOutputFile.m_strShown);
    WriteDefText(CTextWriter::StandardOutput(), preserved);
}
