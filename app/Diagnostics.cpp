/*
 * Turns a diagnostic's code and arguments into text, prints it on the run's console and records
 * what it means for the run. DiagnosticText builds the text: the code picks a format, and the kind
 * of arguments decides what fills it. CConsoleDiagnostics::Report writes that text below the
 * banner and updates the two flags through FailsRun and LosesSource. The rules given to Follow
 * choose the stream, so they affect each later call. The banner flag is shared with
 * COutOfMemoryReport, whose texts must be made before the run starts, while memory is still there.
 */
#include "app/Diagnostics.h"

#include "platform/Format.h"
#include "platform/Terminal.h"
#include "platform/TextWriter.h"
#include "settings/BuildSettings.h"
#include "version/Version.h"

#include <string>

namespace {

// The format of a code's message.
std::string MessageFormat(int code) {
    // The placeholders must agree in number, order and type with what MessageText passes for the
    // diagnostic's argument kind. A code without a case here prints as "Unknown".
    switch (code) {
    case ErrInputFile:
        return "Could not find input file '%s'";
    case ErrOutputFile:
        return "Could not open output file '%s' for writing";
    case ErrNoSources:
        return "No source files supplied";
    case ErrChecksum:
        return "Record checksum failed";
    case ErrOption:
        return "Unrecognized option in command line: -%c";
    case ErrOptionsFile:
        return "Could not find options file '%s'";
    case ErrFormat:
        return "Unrecognized OBJ format in file '%s'";
    case ErrNoReference:
        return "No reference filename supplied";
    case ErrOutputKept:
        return "Output file '%s' not replaced: a source could not be read whole";
    case ErrOutOfMemory:
        return "Out of memory: the run is stopped and no output file was changed";
    case ErrNoOrdinalLeft:
        return "Ordinals end at %u: no ordinal is left for '%s'";
    case ErrNothingRead:
        return "No source file held objects to export";
    case ErrNameTooLong:
        return "Exported name greater than %d characters\n%s";
    case WarnSourceFile:
        return "Could not open source file '%s'";
    case WarnHeaderFile:
        return "Could not open header file '%s'";
    case WarnReferenceFile:
        return "Could not open reference file '%s'";
    case WarnDuplicateOption:
        return "Duplicate option, -%c on command line";
    case WarnFormatMismatch:
        return "Possible object file format mismatch: %s";
    case WarnPassedOver:
        return "Passed over in '%s': %s";
    case WarnImportLibrary:
        return "Passed over import library '%s': %s";
    case WarnExclusionFile:
        return "Could not open exclusion file '%s'";
    case WarnRemovedExport:
        return "Ordinal %u of the reference is no longer exported: %s";
    case WarnOrdinalPastTable:
        // Formatted in two rounds: this one fills in the table's limit and turns each doubled
        // percent sign into a single one. What is returned reads "Ordinal %u is past 65535, ...:
        // %s", ready for MessageText to add the ordinal and the name.
        return FormatText("Ordinal %%u is past %u, the last a PE export table holds: %%s",
                          {FormatArg(static_cast<long long>(LastTableOrdinal))});
    case WarnUnwritableName:
        return "Passed over in '%s': a name no .DEF file can hold: '%s'";
    default:
        return "Unknown";
    }
}

// The counted parts of a passed-over warning, by PassedOverKind: the text
// for one and the text for more.
struct CountedPart {
    std::string_view m_one;
    std::string_view m_many;
};
// The entries stand in the order of PassedOverKind, because CountedList uses a count's index to
// find its text. An entry too many does not compile, but a missing one would leave empty texts.
constexpr CountedPart PassedOverParts[PassedKinds] = {
    {"1 import member", "%d import members"},
    {"1 LLVM bitcode object compiled for link-time optimisation, which has no COFF symbol "
     "table to read",
     "%d LLVM bitcode objects compiled for link-time optimisation, which have no COFF symbol "
     "table to read"},
    {"1 object of another machine", "%d objects of another machine"},
    {"1 anonymous object, which has no COFF symbol table to read",
     "%d anonymous objects, which have no COFF symbol table to read"},
};

// The parts whose counts are above 0, in order, joined by commas.
std::string CountedList(const std::vector<int>& counts) {
    std::string list;
    // Bounded by both lengths, so a shorter or longer list of counts stays inside the table.
    // Counts of {2, 0, 1} give "2 import members, 1 object of another machine".
    for (std::size_t i = 0; i < counts.size() && i < std::size(PassedOverParts); ++i) {
        if (counts[i] <= 0)
            continue;
        if (!list.empty())
            list += ", ";
        const CountedPart& part = PassedOverParts[i];
        list += FormatText(counts[i] == 1 ? part.m_one : part.m_many,
                           {FormatArg(static_cast<long long>(counts[i]))});
    }
    return list;
}

// A name as a file holds it, readable on one line: each blank, control
// character (0x7F too) and backslash as "\x" and two hexadecimal digits.
std::string ShownName(std::string_view name) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, a byte from 0x80 up would be negative: it would fail the test
        // below and be escaped. As unsigned it passes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte != 0x7F && c != '\\') {
            shown += c;
            continue;
        }
        // A tab (0x09) becomes "\x09". The backslash itself becomes "\x5C", so a name that really
        // holds the characters "\x09" cannot be mistaken for one with a tab.
        shown += "\\x";
        shown += Digits[byte >> 4];
        shown += Digits[byte & 0xF];
    }
    return shown;
}

std::string MessageText(const CDiagnostic& diagnostic) {
    const std::string format = MessageFormat(diagnostic.m_nCode);
    switch (diagnostic.m_nArguments) {
    case CDiagnostic::Arguments::None:
        // Leaves the switch, so the format is returned below as it stands, without passing through
        // FormatText.
        break;
    case CDiagnostic::Arguments::Text:
        return FormatText(format, {FormatArg(diagnostic.m_strText)});
    case CDiagnostic::Arguments::Letter:
        return FormatText(format, {FormatArg(diagnostic.m_cLetter)});
    case CDiagnostic::Arguments::NumberAndText:
        return FormatText(format, {FormatArg(static_cast<long long>(diagnostic.m_nNumber)),
                                   FormatArg(diagnostic.m_strText)});
    case CDiagnostic::Arguments::TextAndCounts:
        return FormatText(
            format, {FormatArg(diagnostic.m_strText), FormatArg(CountedList(diagnostic.m_counts))});
    case CDiagnostic::Arguments::TextAndName:
        return FormatText(
            format, {FormatArg(diagnostic.m_strText), FormatArg(ShownName(diagnostic.m_strName))});
    }
    return format;
}

} // namespace

std::string DiagnosticText(const CDiagnostic& diagnostic) {
    std::string text = IsError(diagnostic.m_nCode) ? "Error e" : "Warning w";
    // Error 21 starts "Error e0021: " and warning 4097 starts "Warning w4097: ".
    AppendZeroPadded(text, diagnostic.m_nCode, 4);
    text += ": ";
    text += MessageText(diagnostic);
    // The first line feed ends the message, the second makes the empty line after it.
    text += "\n\n";
    return text;
}

// Whether standard error is a terminal is asked once, here, and the answer holds for the console's
// whole life.
CConsoleDiagnostics::CConsoleDiagnostics()
    : CConsoleDiagnostics(CTextWriter::StandardOutput(), CTextWriter::StandardError(),
                          StandardErrorIsTerminal()) {}

// The writers are kept by reference and must outlive the console.
CConsoleDiagnostics::CConsoleDiagnostics(CTextWriter& out, CTextWriter& err, bool bErrorIsTerminal)
    : m_out(out), m_err(err), m_bErrorIsTerminal(bErrorIsTerminal) {}

// The banner before the console's first diagnostic, then the message and an
// empty line, handed to the system at once.
void CConsoleDiagnostics::Report(const CDiagnostic& diagnostic) {
    CTextWriter& out = Stream();
    ShowBanner();
    WriteText(out, DiagnosticText(diagnostic));
    out.Flush();
    // Both flags only ever go from false to true, so a later harmless warning cannot undo an
    // earlier failure.
    m_bError = m_bError || FailsRun(diagnostic.m_nCode);
    m_bLostSource = m_bLostSource || LosesSource(diagnostic.m_nCode);
}

CTextWriter& CConsoleDiagnostics::Stream() const {
    return m_rules.DiagnosticsOnStandardError() ? m_err : m_out;
}

namespace {
// The spinner's output reaches the system at most this often, and at the end
// of the pass.
constexpr auto SpinnerInterval = std::chrono::milliseconds(50);
} // namespace

void CConsoleDiagnostics::Progress() {
    if (!m_rules.DrawsProgress(m_bErrorIsTerminal))
        return;
    // Each step is its character and a carriage return.
    static constexpr std::string_view Steps[] = {"|\r", "/\r", "-\r", "\\\r"};
    // The carriage return takes the cursor back, so the next step overwrites this one. The counter
    // may wrap round: its range is a multiple of both 4 and 256, so neither the sequence nor the
    // clock check loses its place.
    m_err.Write(Steps[m_nSpinner++ % 4]);
    // The clock is read every 256 steps only; it costs more than a step.
    if (m_nSpinner % 256 != 0)
        return;
    // A steady clock is not moved by changes to the system time, which could otherwise stall the
    // spinner or flush it too often.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastSpinnerFlush >= SpinnerInterval) {
        m_err.Flush();
        m_lastSpinnerFlush = now;
    }
}

void CConsoleDiagnostics::Flush() {
    // Needed at the end of a pass, since Progress may leave its latest steps waiting in the
    // writer.
    m_err.Flush();
    m_out.Flush();
}

bool FailsRun(int code) {
    // Warning 4097 is the one warning that counts as a failure.
    return IsError(code) || code == WarnSourceFile;
}

bool LosesSource(int code) {
    // A source that was not found or opened, is of no known format, or was
    // cut short by damage; a run that read no source has lost them all.
    return code == ErrInputFile || code == WarnSourceFile || code == ErrChecksum ||
           code == ErrFormat || code == ErrNothingRead;
}

namespace {
// `text` with the host's line ends in place of its line feeds.
std::string WithLineEnds(std::string_view text) {
    // Done while the report is being built, because the result grows as it is filled and so may
    // ask for memory.
    std::string result;
    for (const char c : text) {
        if (c == '\n')
            result.append(CTextWriter::LineEnd);
        else
            result += c;
    }
    return result;
}
} // namespace

bool CConsoleDiagnostics::TakeBanner() {
    const bool first = !m_bBannerShown;
    // Set before anything is printed, so a caller that gets true has to write the banner itself.
    m_bBannerShown = true;
    return first;
}

// The flag is set once the banner is written: when memory runs out before,
// error 21 prints it.
void CConsoleDiagnostics::ShowBanner() {
    if (m_bBannerShown)
        return;
    CTextWriter& out = Stream();
    // Building the text may throw for want of memory, and the flag is then still false.
    WriteText(out, version::BannerText());
    m_bBannerShown = true;
    out.Flush();
}

// Both texts are finished here and only read afterwards, so this object has to be constructed
// before the work that may exhaust memory.
COutOfMemoryReport::COutOfMemoryReport()
    : m_strBanner(WithLineEnds(version::BannerText())),
      m_strMessage(WithLineEnds(DiagnosticText(CDiagnostic::Plain(ErrOutOfMemory)))) {}

// `out` is the caller's choice and need not be the console's current stream; the console is asked
// only about the banner.
void COutOfMemoryReport::Print(CConsoleDiagnostics& console, CTextWriter& out) const {
    if (console.TakeBanner())
        out.WriteDirect(m_strBanner);
    out.WriteDirect(m_strMessage);
    out.Flush();
}

void ShowUsage(CTextWriter& out) {
    // Copied into a string because the usage lines below are joined with +, which needs one.
    const std::string name(settings::ProgramName);
    const std::string_view lines[] = {
        "",
        "Options:",
        "",
        " @ [commandfile] Use command file for more options",
        "/B Suppress copyright message",
        "/H [headerfile] Use <headerfile> for .DEF header",
        "/I [modulefile] Get module names from CR-delimited <modulefile>",
        "/O [outfile] Send output to <outfile>",
        "/M Maintain ordinal numbering in the current <outfile>",
        "/P [padcount] Set padding for each modules's ordinals",
        "/R [referncefile] Preserve ordinals as found in <referencefile>",
        "/S [firstnumber] Set beginning ordinal number",
        "/V Verbose output (unmangle names as comments in the EXPORTS section)",
        "/Win16 Produce .DEF file for Win16 target",
        "/Win32 Produce .DEF file for Win32 target",
        "/? Display brief usage summary",
    };
    out.Write("Usage: " + name + " @commandfile");
    out.WriteLine();
    out.Write("       " + name + " [[options]] [objectfiles]");
    out.WriteLine();
    for (std::string_view line : lines) {
        out.Write(line);
        out.WriteLine();
    }
    out.Flush();
}
