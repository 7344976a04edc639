// The diagnostics of a run on the console, the banner and the usage text.
#pragma once

#include "platform/Diagnostic.h"
#include "platform/RunRules.h"
#include "platform/TextWriter.h"

#include <chrono>
#include <string>
#include <string_view>

// The console of a run: its standard output and standard error. Prints each
// diagnostic, the banner above it when it is the console's first output, on
// standard output, or on standard error under today's rules (which keep
// standard output for the .DEF text); draws the progress as the spinner on
// standard error; and remembers what the exit status and the output file
// depend on.
class CConsoleDiagnostics : public CDiagnosticSink {
public:
    // The process's standard output and standard error.
    CConsoleDiagnostics();
    // `out` and `err` in their place (text in memory, for instance), standard
    // error a terminal when `bErrorIsTerminal`.
    CConsoleDiagnostics(CTextWriter& out, CTextWriter& err, bool bErrorIsTerminal);

    void Report(const CDiagnostic& diagnostic) override;
    // The spinner's next character and a carriage return, where the rules
    // draw it; handed to the system at most every SpinnerInterval, and by
    // Flush.
    void Progress() override;

    // The run's rules, once the command line has settled them.
    void Follow(const CRunRules& rules) { m_rules = rules; }
    // Where the banner, the diagnostics and the usage go.
    CTextWriter& Stream() const;
    CTextWriter& Output() const { return m_out; }
    CTextWriter& ErrorOutput() const { return m_err; }
    // Hands what both streams hold to the system.
    void Flush();

    // Prints the banner on Stream() unless it has been printed already.
    void ShowBanner();
    // Marks the banner printed; false when it had been already.
    bool TakeBanner();

    // An error was reported (FailsRun).
    bool AnyError() const { return m_bError; }
    // A source's names were not all read (LosesSource).
    bool LostSource() const { return m_bLostSource; }

private:
    CTextWriter& m_out;
    CTextWriter& m_err;
    bool m_bErrorIsTerminal;
    CRunRules m_rules;
    bool m_bBannerShown = false;
    bool m_bError = false;
    bool m_bLostSource = false;
    unsigned m_nSpinner = 0;
    std::chrono::steady_clock::time_point m_lastSpinnerFlush = std::chrono::steady_clock::now();
};

// The last ordinal a PE export table holds: a later one is warned of (4112).
inline constexpr unsigned long LastTableOrdinal = 65535;

// Whether a diagnostic makes the exit status 2 under today's rules: every
// error, and warning 4097 (a source that cannot be opened).
bool FailsRun(int code);
// Whether a diagnostic tells that a source's names were not all read: it
// could not be opened, is of no known format, or is unreadable or damaged.
bool LosesSource(int code);

// The text of a diagnostic as it is printed, its line ends as line feeds.
std::string DiagnosticText(const CDiagnostic& diagnostic);

// Error 21 as the console prints it, and the banner for when it is the
// console's first output, both made before memory can run out: printing them
// asks for no memory.
class COutOfMemoryReport {
public:
    COutOfMemoryReport();
    // Writes them (the banner unless `console` has printed it already) on
    // `out`.
    void Print(CConsoleDiagnostics& console, CTextWriter& out) const;

private:
    std::string m_strBanner;
    std::string m_strMessage;
};

// Writes the usage text (after the banner).
void ShowUsage(CTextWriter& out);
