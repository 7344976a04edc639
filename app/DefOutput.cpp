// The .DEF text that the application writes around the modules: the kept
// or read header, the markers and the creation line.
#include "app/Application.h"
#include "app/Diagnostics.h"
#include "exports/DefWriter.h"
#include "exports/reference/ReferenceLine.h"
#include "objfile/ObjectFile.h"
#include "platform/InputFile.h"
#include "platform/LineReader.h"
#include "platform/TextWriter.h"
#include "version/Version.h"

#include <map>
#include <vector>

namespace {
// A header of exactly 127 lines above the marker is still kept; with a 128th line before the
// marker, nothing is kept.
constexpr std::size_t MaxPreservedLines = 127;

constexpr std::string_view Win32Template =
    "\nCODE      LOADONCALL MOVEABLE DISCARDABLE\nDATA      PRELOAD MOVEABLE SINGLE\nEXPORTS\n\n\n";
constexpr std::string_view Win16Template =
    "\nEXETYPE   WINDOWS\nCODE      LOADONCALL MOVEABLE DISCARDABLE\nDATA      PRELOAD MOVEABLE "
    "SINGLE\nHEAPSIZE 2048\nEXPORTS\n  WEP @1 RESIDENTNAME\n\n\n";

// The retired lines by the module heading they stood under, each module's
// written once.
class CRetiredSections {
public:
    explicit CRetiredSections(const std::vector<CRetiredExport>& lines) : m_lines(lines) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            m_modules[lines[i].m_strModule].push_back(i);
    }
    // Writes the lines of the module that are left.
    void Write(CTextWriter& out, std::string_view module) {
        const auto it = m_modules.find(module);
        if (it == m_modules.end())
            return;
        for (const std::size_t i : it->second) {
            out.Write(RetiredLineText(m_lines[i].m_strName, m_lines[i].m_nOrdinal));
            WriteLine(out);
        }
        m_modules.erase(it);
    }
    // After the last module: the lines that stood under no heading, then
    // those of the modules that are no longer among the sources, each under
    // its old heading, in reference order.
    void WriteRest(CTextWriter& out) {
        Write(out, {});
        for (const CRetiredExport& line : m_lines) {
            if (m_modules.find(line.m_strModule) == m_modules.end())
                continue;
            WriteLine(out);
            out.Write(ModuleHeading(line.m_strModule));
            WriteLine(out);
            WriteLine(out);
            Write(out, line.m_strModule);
        }
    }

private:
    const std::vector<CRetiredExport>& m_lines;
    std::map<std::string, std::vector<std::size_t>, std::less<>> m_modules;
};

void WriteCommentLine(CTextWriter& out, std::string_view text) {
    // An empty text gives a bare ";" with no blank after it.
    out.Write(";");
    if (!text.empty()) {
        out.Write(" ");
        out.Write(text);
    }
    WriteLine(out);
}
} // namespace

// Collects the lines above BeginMarker in the reference file, all or nothing. WriteHeader takes an
// empty list to mean that there is no header to keep.
void CApplication::ReadPreservedHeader(std::vector<std::string>& lines) {
    if (m_bMaintain == 0 || m_strReferenceFile.IsEmpty())
        return;
    FilePtr file = OpenForReading(m_strReferenceFile.m_strTyped, true);
    if (!file)
        return;
    CLineReader reader(std::move(file));
    std::string line;
    while (reader.ReadLine(line)) {
        // Tested before the limit, so that a marker right after the 127th line still ends a valid
        // header.
        if (line.find(BeginMarker) != std::string::npos)
            return;
        if (lines.size() == MaxPreservedLines)
            break;
        lines.push_back(line);
    }
    // Reached when the file ends without a marker or the limit is passed: the lines read so far
    // are then no known header and are dropped.
    lines.clear();
}

// The first source that applies wins: the header file, the preserved lines, today's short header,
// then the built-in template for the target.
void CApplication::WriteHeader(CTextWriter& out, const std::vector<std::string>& lines) {
    if (!m_strHeaderFile.IsEmpty()) {
        FilePtr file = OpenForReading(m_strHeaderFile.m_strTyped, true);
        if (file) {
            CLineReader reader(std::move(file));
            std::string line;
            // The body runs before AtEnd is asked, so even an empty header file yields one line.
            do {
                reader.ReadLine(line);
                out.Write(line);
                WriteLine(out);
            } while (!reader.AtEnd());
            return;
        }
        Report(WarnHeaderFile, m_strHeaderFile.m_strShown);
        // With the name cleared, the choice falls through to the other headers, and a later call
        // would neither retry the file nor warn again.
        m_strHeaderFile = {};
    }
    if (!lines.empty()) {
        for (const std::string& line : lines) {
            out.Write(line);
            WriteLine(out);
        }
        return;
    }
    // A Win16 target keeps its older template even under today's rules.
    if (m_rules.m_bToday && m_nTarget != TargetWin16) {
        WriteTodayHeader(out);
        return;
    }
    // The line is left open here. An output file's name completes it; without one, the line feed
    // that begins either template ends it, and with no template the last branch does.
    out.Write("LIBRARY ");
    if (!m_strOutputFile.IsEmpty()) {
        const std::string module = LibraryName(m_strOutputFile.m_strShown);
        out.Write(module);
        WriteLine(out);
        out.Write("DESCRIPTION '" + module + "_DLL'");
        WriteLine(out);
    }
    if (m_nTarget == TargetWin32)
        WriteText(out, Win32Template);
    else if (m_nTarget == TargetWin16)
        WriteText(out, Win16Template);
    else if (m_strOutputFile.IsEmpty())
        WriteLine(out);
}

// What every linker today accepts: the library's name, when there is an
// output file to take it from, and the EXPORTS line.
void CApplication::WriteTodayHeader(CTextWriter& out) const {
    out.Write("LIBRARY");
    if (!m_strOutputFile.IsEmpty()) {
        out.Write(" ");
        out.Write(LibraryName(m_strOutputFile.m_strShown));
    }
    WriteLine(out);
    WriteText(out, "EXPORTS\n\n");
}

void CApplication::WriteExports(CTextWriter& out) {
    const std::string creation = version::CreationLine(settings::ProgramName);
    WriteCommentLine(out, BeginMarker);
    WriteCommentLine(out, {});
    WriteCommentLine(out, creation);
    WriteCommentLine(out, {});
    WriteLine(out);
    CRetiredSections retired(m_retired);
    for (const auto& reader : m_readers) {
        reader->WriteEntries(out, m_bVerbose, WritesWin32Names() ? 1 : 0);
        retired.Write(out, reader->GetFileName());
    }
    retired.WriteRest(out);
    WriteLine(out);
    WriteCommentLine(out, {});
    WriteCommentLine(out, EndMarker);
}
