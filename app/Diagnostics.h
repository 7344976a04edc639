// The one diagnostic function, the banner and the usage text.
#pragma once

#include <string_view>

class CTextWriter;

// Diagnostic codes; up to and including 4096 they are errors, above warnings.
enum DiagnosticCode {
    ErrInputFile = 2,
    ErrOutputFile = 3,
    ErrNoSources = 4,
    ErrChecksum = 5,
    ErrOption = 8,
    ErrOptionsFile = 9,
    ErrFormat = 10,
    ErrNoReference = 11,
    ErrNameTooLong = 4096,
    WarnSourceFile = 4097,
    WarnHeaderFile = 4098,
    WarnReferenceFile = 4099,
    WarnDuplicateOption = 4100,
    WarnFormatMismatch = 4101,
};

// Reports one diagnostic on standard output, the banner above it when it is
// the first output of the process. The overloads take the arguments that
// the code's message needs: none, a file name, an option letter, or a
// number and a name.
void Report(int code);
void Report(int code, std::string_view fileName);
void Report(int code, char letter);
void Report(int code, int number, std::string_view name);

// Prints the banner unless it has been printed already.
void ShowBanner();
// Writes the usage text (after the banner) to standard output.
void ShowUsage();
// Ends one line of a diagnostic or of the .DEF output.
void WriteLine(CTextWriter& out);
// Writes a text whose line feeds become line ends; the last piece is left
// without one.
void WriteText(CTextWriter& out, std::string_view text);
