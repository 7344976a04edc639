// The application object: every setting of one run, the accepted source
// files and the readers created for them, and the run sequence.
#pragma once

#include "app/Diagnostics.h"
#include "exports/Exclusions.h"
#include "exports/reference/ReferenceExports.h"
#include "objfile/FormatProbe.h"
#include "platform/FileName.h"
#include "platform/InputFile.h"
#include "platform/Object.h"
#include "platform/RunRules.h"
#include "settings/BuildSettings.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class CDiagnosticSink;
class CObjectFile;
class CTextWriter;

enum Target { TargetUnset = 0, TargetWin16 = 1, TargetWin32 = 2, TargetWin64 = 3 };

// An accepted source: its name and the format its first bytes had when it
// was named (the reading pass tests them again as it reads the file).
struct CSource : CFileName {
    SourceFormat m_nFormat = SourceFormat::None;
};

class CApplication : public CObject {
    DECLARE_RUNTIME_CLASS(CApplication)

public:
    // Parses the words (the command line without the program name) and
    // decides whether a run takes place; the run's console is the process's
    // standard output and standard error.
    CApplication(int count, const char* const* words);
    // The same on `console`, which outlives the application, with the named
    // files' acceptance on `acceptingThreads` threads: 0 lets their number
    // decide, 1 accepts one after the other.
    CApplication(int count, const char* const* words, CConsoleDiagnostics& console,
                 std::size_t acceptingThreads = 0);
    ~CApplication() override;

    int GetRun() const { return m_bRun; }
    void Run();
    // The process's exit status after Run: under today's rules 2 when an
    // error was reported, else 0.
    int GetExitStatus() const;

    // Command line (app/CommandLine.cpp). The sources named in the words
    // are accepted (opened, their format tested) once the words have been
    // parsed, on several threads when they are many; their diagnostics are
    // reported in their places among the others, as when each source is
    // accepted as it is named.
    void ParseArguments(const std::vector<CFileName>& words);
    void AddSource(const CFileName& name);

    // The reading pass.
    void ReadSources();
    // The threads of the reading pass: 0 (the default) lets the number of
    // loose objects decide, 1 reads one source after the other.
    void SetReadingThreads(std::size_t threads) { m_nReadingThreads = threads; }
    // Drops the entries that get no export line: excluded names and, under
    // today's rules, names that an earlier entry already exports.
    void DropUnexported();

    // Ordinal numbering.
    void NumberOrdinals();
    // The target once the sources have been read: the command line's, else
    // the first reader's format.
    void DecideTarget();

    // DEF output (app/DefOutput.cpp).
    void ReadPreservedHeader(std::vector<std::string>& lines);
    void WriteHeader(CTextWriter& out, const std::vector<std::string>& lines);
    void WriteExports(CTextWriter& out);
    void WriteTodayHeader(CTextWriter& out) const;

    // Read-only views for the tests.
    const std::vector<std::unique_ptr<CObjectFile>>& GetReaders() const { return m_readers; }
    const std::vector<CSource>& GetSources() const { return m_sources; }
    const CFileName& GetOutputFile() const { return m_strOutputFile; }
    const CFileName& GetHeaderFile() const { return m_strHeaderFile; }
    const CFileName& GetReferenceFile() const { return m_strReferenceFile; }
    settings::Ordinal GetFirstOrdinal() const { return m_nFirstOrdinal; }
    settings::Padding GetPadding() const { return m_nPadding; }
    int GetTarget() const { return m_nTarget; }
    const CRunRules& GetRules() const { return m_rules; }
    int GetMaintain() const { return m_bMaintain; }
    int GetVerbose() const { return m_bVerbose; }
    int GetNoBanner() const { return m_bNoBanner; }
    const CExclusions& GetExclusions() const { return m_exclusions; }

private:
    void Start(int count, const char* const* words);
    void CheckSettings(bool anyWord);
    void ParseWords(const std::vector<CFileName>& words);
    std::size_t AcceptingParts() const;
    void AcceptNamedSources(const CDiagnosticList& held, CDiagnosticSink& sink);
    void ParseOption(const CFileName& word, const std::vector<CFileName>& words, std::size_t& i);
    void ParseFlags(std::string_view letters);
    void ApplyOption(char letter, const CFileName& argument);
    void ReadCommandFile(const CFileName& name);
    // Counts one reading of a command file and takes its `words` words from
    // the run's budget; false when they do not fit in what is left.
    bool TakeCommandFileBudget(std::size_t words);
    void ReadModuleFile(const CFileName& name);
    std::size_t ReadingParts() const;
    void ReadSourcesAtOnce(std::size_t parts);
    void CheckSomethingRead() const;
    // The second format test of `source`, its reader and the format mismatch
    // warning, reported to `sink`; null when the file passes no test. The
    // file that the test opened is left open for the reader in `file`
    // (null where the reader opens it itself).
    std::unique_ptr<CObjectFile> MakeSourceReader(const CFileName& source, CDiagnosticSink& sink,
                                                  FilePtr& file) const;
    void ReadExclusionFile(const CFileName& name);
    void SetRules();
    void ApplyReference(settings::Ordinal& next);
    void ApplyTodayReference(FilePtr file, settings::Ordinal& next);
    std::vector<settings::Ordinal> GiveRetiredOrdinals(CReferenceExports& old) const;
    void RetireRemovedExports(const CReferenceExports& old,
                              const std::vector<settings::Ordinal>& held);
    void WarnPastTable() const;
    void ReportNoOrdinalLeft();
    bool KeepsOutput() const;
    bool WritesWin32Names() const { return m_nTarget == TargetWin32; }

    // Diagnostics go to m_pSink: during parsing a list, since only the whole
    // command line tells where they are printed; then the console.
    void Report(int code) const { m_pSink->Report(CDiagnostic::Plain(code)); }
    void Report(int code, std::string_view text) const {
        m_pSink->Report(CDiagnostic::WithText(code, text));
    }
    void Report(int code, char letter) const {
        m_pSink->Report(CDiagnostic::WithLetter(code, letter));
    }
    void Report(int code, long long number, std::string_view text) const {
        m_pSink->Report(CDiagnostic::WithNumber(code, number, text));
    }
    void WriteOutput(const std::vector<std::string>& preserved);
    void WriteDefText(CTextWriter& out, const std::vector<std::string>& preserved);

    std::vector<std::unique_ptr<CObjectFile>> m_readers;
    int m_bRun = 1;
    CFileName m_strOutputFile;
    int m_bNoBanner = 0;
    CFileName m_strHeaderFile;
    settings::Ordinal m_nFirstOrdinal = 2;
    settings::Padding m_nPadding = 0;
    int m_bVerbose = 0;
    int m_nTarget = TargetUnset;
    int m_bMaintain = 0;
    CRunRules m_rules;
    CExclusions m_exclusions;
    // The /X files read, by file: one named again adds nothing.
    struct CIdentityOrder {
        bool operator()(const FileIdentity& a, const FileIdentity& b) const {
            return std::tie(a.m_nVolume, a.m_nIndex) < std::tie(b.m_nVolume, b.m_nIndex);
        }
    };
    std::set<FileIdentity, CIdentityOrder> m_exclusionFiles;
    CDiagnosticList m_parseDiagnostics;
    // The console of the process when none was given.
    std::unique_ptr<CConsoleDiagnostics> m_pOwnConsole;
    CConsoleDiagnostics& m_console;
    CDiagnosticSink* m_pSink = &m_parseDiagnostics;
    CFileName m_strReferenceFile;
    std::vector<CSource> m_sources;
    // Under today's rules, the retired lines of the output: those of the
    // reference whose ordinals no entry took back, then the export lines of
    // the reference that no entry found, in reference order.
    std::vector<CRetiredExport> m_retired;
    // Error 22 was reported: a name found no ordinal.
    bool m_bNoOrdinalLeft = false;
    // The sources named while the words are parsed, waiting for their
    // acceptance, each with the number of diagnostics reported before it.
    struct CNamedSource {
        CFileName m_name;
        std::size_t m_nDiagnosticsBefore = 0;
    };
    std::vector<CNamedSource> m_named;
    const CDiagnosticList* m_pHeld = nullptr; // the parse's diagnostics, while it lasts
    std::size_t m_nAcceptingThreads;
    // Named files worth a thread of the acceptance each, and the most
    // threads it starts.
    static constexpr std::size_t SourcesPerAcceptingThread = 64;
    static constexpr std::size_t MostAcceptingThreads = 4;
    std::size_t m_nReadingThreads = 0;
    // Loose objects worth a thread of the reading pass each (a library is
    // read by one thread whole).
    static constexpr std::size_t ObjectsPerThread = 32;
    // More threads than this gain nothing: their opens and closes wait on
    // each other in the kernel for the process's table of open files.
    // (2,400 objects, since the arenas' small blocks come from shared pieces,
    // side by side: 3 threads 116 to 125 ms, 4 100 to 110 ms, 6 91 to
    // 101 ms, 8 94 to 97 ms; before, the fresh heap of each reader held the
    // address space's lock against the others: 3 threads 160 ms, 8 205 ms.)
    static constexpr std::size_t MostReadingThreads = 6;
    // Command files being read, innermost last, by file (the same file under
    // any name): a file already in the chain is not read again, and the
    // chain is at most this deep.
    std::vector<FileIdentity> m_commandFiles;
    static constexpr std::size_t MaxCommandFileDepth = 32;
    // The whole run's command-file reading is bounded, so that files that
    // name each other many times over cannot multiply the work (each file
    // naming the next one twice would be read 2^depth times). A real build
    // reads a few command files listing at most some ten thousand words;
    // these bounds lie far above that.
    std::size_t m_nCommandFileReadings = 0;
    std::size_t m_nCommandFileWords = 0;
    static constexpr std::size_t MaxCommandFileReadings = 1024;
    static constexpr std::size_t MaxCommandFileWords = std::size_t{1} << 20;
};
