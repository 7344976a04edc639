#include "exports/DefWriter.h"

#include "app/Application.h"
#include "app/Diagnostics.h"
#include "exports/EntryLines.h"
#include "objfile/ObjectFile.h"
#include "platform/CharClass.h"
#include "platform/InputFile.h"
#include "platform/LineReader.h"
#include "platform/TextWriter.h"
#include "platform/UpperCase.h"

namespace {
constexpr std::size_t MaxPreservedLines = 127;
constexpr std::string_view Rule = "----------------";
constexpr std::string_view Spacer = "  ";

constexpr std::string_view Win32Template =
    "\nCODE      LOADONCALL MOVEABLE DISCARDABLE\nDATA      PRELOAD MOVEABLE SINGLE\nEXPORTS\n\n\n";
constexpr std::string_view Win16Template =
    "\nEXETYPE   WINDOWS\nCODE      LOADONCALL MOVEABLE DISCARDABLE\nDATA      PRELOAD MOVEABLE "
    "SINGLE\nHEAPSIZE 2048\nEXPORTS\n  WEP @1 RESIDENTNAME\n\n\n";

void WriteCommentLine(CTextWriter& out, std::string_view text) {
    out.Write(";");
    if (!text.empty()) {
        out.Write(" ");
        out.Write(text);
    }
    WriteLine(out);
}
} // namespace

std::string LibraryName(std::string_view outputFile) {
    // Only a letter and a colon at the very start name a drive; a colon
    // anywhere else belongs to the name.
    if (outputFile.size() >= 2 && charclass::IsLetter(outputFile[0]) && outputFile[1] == ':')
        outputFile.remove_prefix(2);
    const std::size_t cut = outputFile.find_last_of("\\/");
    std::string_view base = cut == std::string_view::npos ? outputFile : outputFile.substr(cut + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos)
        base = base.substr(0, dot);
    return ToUpper(base.substr(0, 255));
}

std::string EscapeLineBreaks(std::string text) {
    // Two plain searches: find_first_of tests each character against the set.
    if (text.find('\n') == std::string::npos && text.find('\r') == std::string::npos)
        return text;
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

void CApplication::ReadPreservedHeader(std::vector<std::string>& lines) {
    if (m_bMaintain == 0 || m_strReferenceFile.IsEmpty())
        return;
    FilePtr file = OpenForReading(m_strReferenceFile.m_strTyped, true);
    if (!file)
        return;
    CLineReader reader(std::move(file));
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.find(BeginMarker) != std::string::npos)
            return;
        if (lines.size() == MaxPreservedLines)
            break;
        lines.push_back(line);
    }
    lines.clear();
}

void CApplication::WriteHeader(CTextWriter& out, const std::vector<std::string>& lines) {
    if (!m_strHeaderFile.IsEmpty()) {
        FilePtr file = OpenForReading(m_strHeaderFile.m_strTyped, true);
        if (file) {
            CLineReader reader(std::move(file));
            std::string line;
            do {
                reader.ReadLine(line);
                out.Write(line);
                WriteLine(out);
            } while (!reader.AtEnd());
            return;
        }
        Report(WarnHeaderFile, m_strHeaderFile.m_strShown);
        m_strHeaderFile = {};
    }
    if (!lines.empty()) {
        for (const std::string& line : lines) {
            out.Write(line);
            WriteLine(out);
        }
        return;
    }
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

void CApplication::WriteExports(CTextWriter& out) {
    const std::string creation = "Created by " + std::string(settings::ProgramName) +
                                 " version 3.08.01 Copyright (C) 2026 The Ordsmith developers";
    WriteCommentLine(out, BeginMarker);
    WriteCommentLine(out, {});
    WriteCommentLine(out, creation);
    WriteCommentLine(out, {});
    WriteLine(out);
    for (const auto& reader : m_readers)
        reader->WriteEntries(out, m_bVerbose, m_nTarget == TargetWin32 ? 1 : 0);
    WriteLine(out);
    WriteCommentLine(out, {});
    WriteCommentLine(out, EndMarker);
}

void CObjectFile::WriteEntries(CTextWriter& out, int verbose, int win32) const {
    WriteLine(out);
    out.Write(";");
    out.Write(Rule);
    out.Write(Spacer);
    out.Write(m_strFileName);
    out.Write(Spacer);
    out.Write(Rule);
    WriteLine(out);
    WriteLine(out);
    if (CEntryLines::IsWorthThreads(m_entries.size())) {
        CEntryLines lines(m_entries.Span(), verbose != 0, win32 != 0);
        for (std::string_view text; lines.Next(text);)
            out.Write(text);
        return;
    }
    // A small module's lines are formatted straight into the writer's buffer.
    std::string comment;
    for (const CNameDef* entry : m_entries) {
        if (verbose != 0)
            comment = CommentText(*entry);
        const std::string* text = verbose != 0 ? &comment : nullptr;
        char* at = out.Claim(EntryLinesRoom(*entry, text));
        out.Commit(FormatEntryLines(at, *entry, text, win32 != 0));
    }
}
