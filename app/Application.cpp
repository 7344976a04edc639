#include "app/Application.h"

#include "app/Diagnostics.h"
#include "exports/OrdinalNumbering.h"
#include "exports/ReferenceIndex.h"
#include "exports/WorkerRuns.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"
#include "platform/SafeOutputFile.h"
#include "platform/TextWriter.h"
#include "platform/UpperCase.h"

#include <algorithm>
#include <atomic>
#include <exception>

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

std::unique_ptr<CObjectFile> CApplication::MakeSourceReader(const CFileName& source,
                                                            CDiagnosticSink& sink) const {
    // The format is tested again as the file is read: the reader is the one
    // for what the file holds now, none when it passes no test.
    std::unique_ptr<CObjectFile> reader =
        MakeReader(TestFormats(ReadLeadingBytes(source.m_strTyped, LeadingByteCount)), source);
    if (reader && m_nTarget != TargetUnset && m_nTarget != FormatKind(*reader))
        sink.Report(CDiagnostic::WithText(WarnFormatMismatch, source.m_strShown));
    return reader;
}

std::size_t CApplication::ReadingParts() const {
    if (m_nReadingThreads != 0)
        return m_nReadingThreads;
    const auto objects = std::count_if(m_sources.begin(), m_sources.end(), [](const CSource& s) {
        return s.m_nFormat != SourceFormat::CoffArchive;
    });
    return std::min(PartsFor(static_cast<std::size_t>(objects), ObjectsPerThread),
                    MostReadingThreads);
}

void CApplication::ReadSources() {
    if (const std::size_t parts = ReadingParts(); parts > 1) {
        ReadSourcesAtOnce(parts);
        return;
    }
    CDiagnosticSink& sink = StandardDiagnostics();
    for (const CSource& source : m_sources) {
        std::unique_ptr<CObjectFile> reader = MakeSourceReader(source, sink);
        if (!reader)
            continue;
        m_readers.push_back(std::move(reader));
        m_readers.back()->Read(sink);
    }
}

namespace {
// One source read by a worker: its reader and the diagnostics held back,
// and what it threw, if anything.
struct CSourceReading {
    std::unique_ptr<CObjectFile> m_reader;
    CDiagnosticList m_diagnostics;
    std::exception_ptr m_error;
};
} // namespace

// Workers take the sources in turn; then, in source order, each one's
// diagnostics are handed on and its reader appended, so that the output is
// that of reading one after the other (a failure included: what came before
// it is printed and kept, nothing after it).
void CApplication::ReadSourcesAtOnce(std::size_t parts) {
    std::vector<CSourceReading> readings(m_sources.size());
    std::atomic<std::size_t> next{0};
    RunParts(parts, [&](std::size_t) {
        for (std::size_t i = next++; i < readings.size(); i = next++) {
            CSourceReading& reading = readings[i];
            try {
                reading.m_reader = MakeSourceReader(m_sources[i], reading.m_diagnostics);
                if (reading.m_reader)
                    reading.m_reader->Read(reading.m_diagnostics);
            } catch (...) {
                reading.m_error = std::current_exception();
            }
        }
    });
    for (CSourceReading& reading : readings) {
        reading.m_diagnostics.HandOn(StandardDiagnostics());
        if (reading.m_reader)
            m_readers.push_back(std::move(reading.m_reader));
        if (reading.m_error)
            std::rethrow_exception(reading.m_error);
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
