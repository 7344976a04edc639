// The diagnostics of a run on standard output, the banner and the usage text.
#pragma once

#include "platform/Diagnostic.h"

#include <string>
#include <string_view>

// Reports one diagnostic on standard output, the banner above it when it is
// the first output of the process. The overloads take the arguments that
// the code's message needs: none, a file name, an option letter, or a
// number and a name.
void Report(int code);
void Report(int code, std::string_view fileName);
void Report(int code, char letter);
void Report(int code, int number, std::string_view name);

// The sink that prints each diagnostic on standard output as Report does.
CDiagnosticSink& StandardDiagnostics();
// The text of a diagnostic as it is printed, its line ends as line feeds.
std::string DiagnosticText(const CDiagnostic& diagnostic);

// Prints the banner unless it has been printed already.
void ShowBanner();
// Writes the usage text (after the banner) to standard output.
void ShowUsage();
