#include "app/Diagnostics.h"

#include "build/BuildSettings.h"
#include "platform/Format.h"
#include "platform/TextWriter.h"

#include <string>

namespace {

// Set once the banner has been printed; it is printed at most once.
bool g_bBannerShown = false;

std::string_view MessageFormat(int code) {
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
    default:
        return "Unknown";
    }
}

void Emit(int code, std::string_view message) {
    ShowBanner();
    CTextWriter& out = CTextWriter::StandardOutput();
    std::string prefix = code <= 4096 ? "Error e" : "Warning w";
    AppendZeroPadded(prefix, code, 4);
    prefix += ": ";
    out.Write(prefix);
    WriteText(out, message);
    WriteLine(out);
    WriteLine(out);
    out.Flush();
}

} // namespace

void Report(int code) {
    Emit(code, MessageFormat(code));
}

void Report(int code, std::string_view fileName) {
    Emit(code, FormatText(MessageFormat(code), {FormatArg(fileName)}));
}

void Report(int code, char letter) {
    Emit(code, FormatText(MessageFormat(code), {FormatArg(letter)}));
}

void Report(int code, int number, std::string_view name) {
    Emit(code, FormatText(MessageFormat(code),
                          {FormatArg(static_cast<long long>(number)), FormatArg(name)}));
}

void ShowBanner() {
    if (g_bBannerShown)
        return;
    g_bBannerShown = true;
    CTextWriter& out = CTextWriter::StandardOutput();
    for (std::string_view line :
         {std::string_view{},
          std::string_view{"Ordsmith version 3.08.01 - module definition file generator"},
          std::string_view{"Copyright (C) 2026 The Ordsmith developers"}, std::string_view{}}) {
        out.Write(line);
        out.WriteLine();
    }
    out.Flush();
}

void ShowUsage() {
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
    CTextWriter& out = CTextWriter::StandardOutput();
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

void WriteLine(CTextWriter& out) {
    out.WriteLine();
}

void WriteText(CTextWriter& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
        out.Write(text.substr(start, nl - start));
        WriteLine(out);
    }
    out.Write(text.substr(start));
}
