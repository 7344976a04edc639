// The diagnostics of a run on the console, the banner and the usage text.
#pragma once

#include "platform/Diagnostic.h"
#include "platform/RunRules.h"
#include "platform/TextWriter.h"

#include <string>
#include <string_view>

// Prints each diagnostic, the banner above it when it is the first output of
// the process, on standard output, or on standard error under today's rules
// (which keep standard output for the .DEF text); and remembers what the
// exit status and the output file depend on.
class CConsoleDiagnostics : public CDiagnosticSink {
public:
    void Report(const CDiagnostic& diagnostic) override;

    // The run's rules, once the command line has settled them.
    void Follow(const CRunRules& rules) { m_rules = rules; }
    // Where the banner, the diagnostics and the usage go.
    CTextWriter& Stream() const;

    // An error was reported (FailsRun).
    bool AnyError() const { return m_bError; }
    // A source's names were not all read (LosesSource).
    bool LostSource() const { return m_bLostSource; }

private:
    CRunRules m_rules;
    bool m_bError = false;
    bool m_bLostSource = false;
};

// Whether a diagnostic makes the exit status 2 under today's rules: every
// error, and warning 4097 (a source that cannot be opened).
bool FailsRun(int code);
// Whether a diagnostic tells that a source's names were not all read: it
// could not be opened, is of no known format, or is unreadable or damaged.
bool LosesSource(int code);

// The sink that prints each diagnostic on standard output.
CDiagnosticSink& StandardDiagnostics();
// The text of a diagnostic as it is printed, its line ends as line feeds.
std::string DiagnosticText(const CDiagnostic& diagnostic);

// Error 21 as the console prints it, and the banner for when it is the first
// output of the process, both made before memory can run out: printing them
// asks for no memory.
class COutOfMemoryReport {
public:
    COutOfMemoryReport();
    // Writes them (the banner unless it has been printed already) on `out`.
    void Print(CTextWriter& out) const;

private:
    std::string m_strBanner;
    std::string m_strMessage;
};

// Prints the banner unless it has been printed already.
void ShowBanner(CTextWriter& out = CTextWriter::StandardOutput());
// Writes the usage text (after the banner).
void ShowUsage(CTextWriter& out = CTextWriter::StandardOutput());
