#include "app/Application.h"

#include "app/Diagnostics.h"
#include "exports/NameSet.h"
#include "exports/OrdinalNumbering.h"
#include "exports/reference/ReferenceExports.h"
#include "exports/reference/ReferenceIndex.h"
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/InputFile.h"
#include "platform/LargeBlocks.h"
#include "platform/SafeOutputFile.h"
#include "platform/TextWriter.h"
#include "platform/UpperCase.h"
#include "platform/WorkerRuns.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <unordered_map>

IMPLEMENT_RUNTIME_CLASS(CApplication, CObject);

CApplication::CApplication(int count, const char* const* words)
    : m_pOwnConsole(std::make_unique<CConsoleDiagnostics>()), m_console(*m_pOwnConsole),
      m_nAcceptingThreads(0) {
    Start(count, words);
}

CApplication::CApplication(int count, const char* const* words, CConsoleDiagnostics& console,
                           std::size_t acceptingThreads)
    : m_console(console), m_nAcceptingThreads(acceptingThreads) {
    Start(count, words);
}

void CApplication::Start(int count, const char* const* words) {
    std::vector<CFileName> list;
    for (int i = 0; i < count; ++i)
        list.push_back({words[i], ToUpper(words[i])});
    ParseArguments(list);
    m_pSink = &m_console;
    m_parseDiagnostics.HandOn(m_console);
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
        m_console.ShowBanner();
        ShowUsage(m_console.Stream());
    }
}

namespace {
// The target a reader's format belongs to: a COFF reader's is Win32, or
// Win64 when that is the target.
int FormatKind(const CObjectFile& reader, int target) {
    if (reader.IsKindOf(RUNTIME_CLASS(CRoffObjectFile)))
        return TargetWin16;
    return target == TargetWin64 ? TargetWin64 : TargetWin32;
}
} // namespace

std::unique_ptr<CObjectFile> CApplication::MakeSourceReader(const CFileName& source,
                                                            CDiagnosticSink& sink,
                                                            FilePtr& file) const {
    // The format is tested again as the file is read: the reader is the one
    // for what the file holds now, none when it passes no test. One open
    // serves the test and the reading.
    CFileWithStart opened = OpenWithStart(source.m_strTyped, LeadingByteCount);
    std::unique_ptr<CObjectFile> reader =
        MakeReader(TestFormats(opened.m_strStart, m_rules), source, m_rules);
    if (!reader)
        return nullptr;
    file = std::move(opened.m_file);
    if (m_nTarget != TargetUnset && m_nTarget != FormatKind(*reader, m_nTarget))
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
    CDiagnosticSink& sink = m_console;
    for (const CSource& source : m_sources) {
        FilePtr file;
        std::unique_ptr<CObjectFile> reader = MakeSourceReader(source, sink, file);
        if (!reader)
            continue;
        m_readers.push_back(std::move(reader));
        m_readers.back()->Read(file.get(), sink);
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
                FilePtr file;
                reading.m_reader = MakeSourceReader(m_sources[i], reading.m_diagnostics, file);
                if (reading.m_reader)
                    reading.m_reader->Read(file.get(), reading.m_diagnostics);
            } catch (...) {
                reading.m_error = std::current_exception();
            }
        }
    });
    for (CSourceReading& reading : readings) {
        reading.m_diagnostics.HandOn(m_console);
        if (reading.m_reader)
            m_readers.push_back(std::move(reading.m_reader));
        if (reading.m_error)
            std::rethrow_exception(reading.m_error);
    }
}

namespace {
// The name as its export line writes it.
std::string_view WrittenName(std::string_view name, bool win32) {
    return win32 ? CNameDef::Win32Name(name) : name;
}

// Every entry, in order: the list of the one reader where there is one,
// else a copy of all lists, in huge pages where the system has them (fresh
// small pages for hundreds of thousands of entries cost more than the copy).
class CAllEntries {
public:
    explicit CAllEntries(const std::vector<std::unique_ptr<CObjectFile>>& readers)
        : m_copy(&CLargeBlockResource::Get()) {
        if (readers.size() == 1) {
            m_entries = readers.front()->GetEntries().Span();
            return;
        }
        std::size_t count = 0;
        for (const auto& reader : readers)
            count += reader->GetEntries().size();
        m_copy.reserve(count);
        for (const auto& reader : readers) {
            const auto list = reader->GetEntries().Span();
            m_copy.insert(m_copy.end(), list.begin(), list.end());
        }
        m_entries = m_copy;
    }
    const CNameDef& operator[](std::size_t i) const { return *m_entries[i]; }
    std::size_t size() const { return m_entries.size(); }

private:
    std::pmr::vector<const CNameDef*> m_copy;
    std::span<const CNameDef* const> m_entries;
};
// What becomes of an entry under today's rules.
enum class Verdict : std::uint8_t { Bare, Quoted, Unwritable, Excluded };

// Names at least this long are judged once per view of their bytes, and
// entries this many make a part of the judging.
constexpr std::size_t SharedNameLength = 64;
constexpr std::size_t EntriesPerJudgingPart = 16384;

// Each entry's verdict, on several threads; `forms`: whether the written
// form is judged too (today's rules), else a name not excluded is Bare.
// Names that are one view of the same bytes (symbols naming one string of a
// string table) are judged once per thread, so that they cost the string's
// length, not the symbols' count times it.
std::vector<Verdict> JudgeEntries(const CAllEntries& entries, const CExclusions& exclusions,
                                  bool win32, bool forms) {
    std::vector<Verdict> verdicts(entries.size());
    const auto judge = [&](std::string_view name) {
        if (exclusions.Excludes(name))
            return Verdict::Excluded;
        if (!forms)
            return Verdict::Bare;
        switch (CNameDef::FormOf(WrittenName(name, win32))) {
        case CNameDef::WrittenForm::Bare:
            return Verdict::Bare;
        case CNameDef::WrittenForm::Quoted:
            return Verdict::Quoted;
        default:
            return Verdict::Unwritable;
        }
    };
    const std::size_t parts = PartsFor(entries.size(), EntriesPerJudgingPart);
    RunParts(parts, [&](std::size_t part) {
        std::unordered_map<const char*, std::pair<std::size_t, Verdict>> judged;
        const std::size_t count = entries.size();
        for (std::size_t i = count * part / parts; i < count * (part + 1) / parts; ++i) {
            const std::string_view name = entries[i].GetName();
            if (name.size() < SharedNameLength) {
                verdicts[i] = judge(name);
                continue;
            }
            auto [it, added] = judged.try_emplace(name.data(), name.size(), Verdict::Bare);
            if (added || it->second.first != name.size())
                it->second = {name.size(), judge(name)};
            verdicts[i] = it->second.second;
        }
    });
    return verdicts;
}

} // namespace

void CApplication::DropUnexported() {
    if (!m_rules.m_bToday && m_exclusions.Patterns().empty())
        return;
    const CAllEntries entries(m_readers);
    const bool win32 = WritesWin32Names();
    const std::vector<Verdict> verdicts =
        JudgeEntries(entries, m_exclusions, win32, m_rules.m_bToday != 0);
    std::size_t at = 0;
    if (!m_rules.m_bToday) {
        for (auto& reader : m_readers)
            reader->DropEntries(
                [&](const CNameDef&) { return verdicts[at++] == Verdict::Excluded; });
        return;
    }
    // One export line for each written name that no exclusion takes and that
    // an export line can hold: two stored names can give one written name,
    // and the first entry keeps it.
    const CNameSet exported(entries.size(), [&](std::size_t i) -> std::optional<std::string_view> {
        if (verdicts[i] == Verdict::Excluded || verdicts[i] == Verdict::Unwritable)
            return std::nullopt;
        return WrittenName(entries[i].GetName(), win32);
    });
    for (auto& reader : m_readers) {
        for (CNameDef* entry : reader->GetEntries())
            entry->SetQuoted(verdicts[at++] == Verdict::Quoted);
    }
    at = 0;
    for (auto& reader : m_readers) {
        reader->DropEntries([&](const CNameDef& entry) {
            const std::size_t i = at++;
            if (exported.IsFirst(i))
                return false;
            if (verdicts[i] == Verdict::Unwritable)
                m_pSink->Report(CDiagnostic::WithName(WarnUnwritableName, reader->GetFileName(),
                                                      entry.GetName()));
            return true;
        });
    }
}

void CApplication::NumberOrdinals() {
    settings::Ordinal next = m_nFirstOrdinal;
    if (m_bMaintain != 0 && !m_strReferenceFile.IsEmpty())
        ApplyReference(next);
    for (auto& reader : m_readers) {
        reader->NumberEntries(next);
        if (next != 0)
            next = AddPadding(next, m_nPadding);
    }
    if (m_rules.m_bToday) {
        WarnPastTable();
        ReportNoOrdinalLeft();
    }
}

void CApplication::ApplyReference(settings::Ordinal& next) {
    FilePtr file = OpenForReading(m_strReferenceFile.m_strTyped, true);
    if (!file) {
        Report(WarnReferenceFile, m_strReferenceFile.m_strShown);
        return;
    }
    if (m_rules.m_bToday) {
        ApplyTodayReference(std::move(file), next);
        return;
    }
    CReferenceIndex ref(std::move(file), EntryListsOf(m_readers));
    for (auto& reader : m_readers)
        reader->ApplyReference(ref, next, m_console);
    m_console.ErrorOutput().Flush();
}

// Under today's rules an ordinal is never given twice: the reference is read
// by the one reading of its lines, new names are numbered above its highest
// ordinal (its retired lines' included), and a name of the reference that
// no source defines any more is reported, since the programs that import it
// break, and retired, so that later runs keep its ordinal free.
void CApplication::ApplyTodayReference(FilePtr file, settings::Ordinal& next) {
    CReferenceExports old(std::move(file), EntryListsOf(m_readers));
    if (old.Highest() >= next)
        next = NextAfter(old.Highest());
    for (auto& reader : m_readers)
        reader->ApplyReference(old, next, m_console);
    m_console.ErrorOutput().Flush();
    RetireRemovedExports(old, GiveRetiredOrdinals(old));
}

// A name that comes back gets the ordinal of its retired line, unless an
// entry holds that ordinal already. Gives the ordinals the entries hold then,
// in order (none when the reference has no retired line).
std::vector<settings::Ordinal> CApplication::GiveRetiredOrdinals(CReferenceExports& old) const {
    std::vector<settings::Ordinal> held;
    if (old.RetiredLines().empty())
        return held;
    for (const auto& reader : m_readers)
        for (const CNameDef* entry : reader->GetEntries())
            if (entry->HasOrdinal() != 0)
                held.push_back(entry->GetOrdinal());
    std::sort(held.begin(), held.end());
    // The entries that claim a retired ordinal no entry holds, in order:
    // the first to claim one gets it.
    std::vector<std::pair<settings::Ordinal, CNameDef*>> claims;
    for (const auto& reader : m_readers)
        for (CNameDef* entry : reader->GetEntries()) {
            if (entry->HasOrdinal() != 0)
                continue;
            const std::optional<std::size_t> retired = old.FindRetired(entry->GetName());
            if (!retired)
                continue;
            const settings::Ordinal ordinal = old.RetiredLines()[*retired].m_nOrdinal;
            if (!std::binary_search(held.begin(), held.end(), ordinal))
                claims.emplace_back(ordinal, entry);
        }
    std::stable_sort(claims.begin(), claims.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t before = held.size();
    for (std::size_t i = 0; i < claims.size(); ++i)
        if (i == 0 || claims[i - 1].first != claims[i].first) {
            claims[i].second->SetOrdinal(claims[i].first);
            held.push_back(claims[i].first);
        }
    std::inplace_merge(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(before),
                       held.end());
    return held;
}

// The names of the sources, as stored and in their Win32 forms, against the
// reference's module lines in one pass: an export line whose name (and
// internal name) no source defines gets w4111. What no entry holds is
// retired, so that no later run gives it again: an export line that no
// entry found (a name that left, or the second line of a name), and a
// retired line whose ordinal no entry has taken back.
void CApplication::RetireRemovedExports(const CReferenceExports& old,
                                        const std::vector<settings::Ordinal>& held) {
    const CAllEntries entries(m_readers);
    const std::size_t count = entries.size();
    // A line that an entry found holds the entry's name: only the others
    // are looked up, in a set made for the first of them.
    std::optional<CNameSet> defined;
    const auto isDefined = [&](std::string_view name) {
        if (!defined)
            defined.emplace(2 * count, [&](std::size_t i) -> std::optional<std::string_view> {
                const std::string_view stored = entries[i % count].GetName();
                if (i < count)
                    return stored;
                const std::string_view win32 = CNameDef::Win32KeyName(stored);
                return win32.empty() ? std::nullopt : std::optional<std::string_view>(win32);
            });
        return defined->Contains(name);
    };
    const auto moduleOf = [&old](const CReferenceExports::Listed& line) {
        return line.m_nModule == CReferenceExports::NoModule ? std::string()
                                                             : old.Modules()[line.m_nModule];
    };
    m_retired.clear();
    for (const CReferenceExports::Listed& line : old.RetiredLines())
        if (!std::binary_search(held.begin(), held.end(), line.m_nOrdinal))
            m_retired.push_back({moduleOf(line), std::string(line.m_strName), line.m_nOrdinal});
    const std::vector<CReferenceExports::Listed>& lines = old.ModuleExports();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (old.IsTaken(i))
            continue;
        const CReferenceExports::Listed& line = lines[i];
        if (!isDefined(line.m_strName) &&
            (line.m_strInternal.empty() || !isDefined(line.m_strInternal)))
            Report(WarnRemovedExport, line.m_nOrdinal, line.m_strName);
        m_retired.push_back({moduleOf(line), std::string(line.m_strName), line.m_nOrdinal});
    }
}

// The first line past the ordinals a PE export table holds is reported, and
// the text is still written whole.
void CApplication::WarnPastTable() const {
    for (const auto& reader : m_readers)
        for (const CNameDef* entry : reader->GetEntries())
            if (entry->GetOrdinal() > LastTableOrdinal) {
                Report(WarnOrdinalPastTable, entry->GetOrdinal(),
                       WrittenName(entry->GetName(), WritesWin32Names()));
                return;
            }
}

// Under today's rules a run whose sources held no object of the DLL (all
// passed over, or none read at all) would write an empty list that links a
// DLL exporting nothing.
void CApplication::CheckSomethingRead() const {
    if (std::none_of(m_readers.begin(), m_readers.end(),
                     [](const auto& reader) { return reader->ReadAnObject(); }))
        Report(ErrNothingRead);
}

// Under today's rules a name without an ordinal is an error, not a bare
// line: the first one is reported, since every later one has the same cause.
void CApplication::ReportNoOrdinalLeft() {
    for (const auto& reader : m_readers)
        for (const CNameDef* entry : reader->GetEntries())
            if (entry->HasOrdinal() == 0) {
                Report(ErrNoOrdinalLeft, settings::MaxOrdinal,
                       WrittenName(entry->GetName(), WritesWin32Names()));
                m_bNoOrdinalLeft = true;
                return;
            }
}

void CApplication::DecideTarget() {
    if (m_nTarget == TargetUnset && !m_readers.empty())
        m_nTarget = FormatKind(*m_readers.front(), m_nTarget);
}

int CApplication::GetExitStatus() const {
    return m_rules.m_bToday && m_console.AnyError() ? 2 : 0;
}

// Under today's rules with /M, the previous output is the only record of the
// ordinals of a source that could not be read whole: it stays, as it does
// when a name found no ordinal.
bool CApplication::KeepsOutput() const {
    return m_rules.m_bToday && m_bMaintain != 0 && (m_console.LostSource() || m_bNoOrdinalLeft) &&
           m_strReferenceFile.m_strTyped == m_strOutputFile.m_strTyped;
}

void CApplication::Run() {
    if (m_bNoBanner == 0 && !m_strOutputFile.IsEmpty())
        m_console.ShowBanner();
    ReadSources();
    if (m_rules.m_bToday)
        CheckSomethingRead();
    DecideTarget();
    DropUnexported();
    if (m_nFirstOrdinal > 0)
        NumberOrdinals();
    std::vector<std::string> preserved;
    ReadPreservedHeader(preserved);
    WriteOutput(preserved);
    m_console.Flush();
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
        WriteDefText(m_console.Output(), preserved);
        return;
    }
    if (KeepsOutput()) {
        // Error 22 has told why when no source was lost.
        if (m_console.LostSource())
            Report(ErrOutputKept, m_strOutputFile.m_strShown);
        WriteDefText(m_console.Output(), preserved);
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
    WriteDefText(m_console.Output(), preserved);
}
