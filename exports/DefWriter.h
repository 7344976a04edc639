// Texts of the .DEF output: markers, templates and the library name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view BeginMarker = "ORDSMITH_BEGIN:";
inline constexpr std::string_view EndMarker = ":ORDSMITH_END";

// A module's heading line (without its line end): ";", a rule, the
// module's file name between two blanks each side, and the rule again.
std::string ModuleHeading(std::string_view module);
// The module that a heading line names, if the line is one.
std::optional<std::string_view> HeadingModule(std::string_view line);

// The module name of the LIBRARY line: the output file name without drive,
// folder and last extension, at most 255 characters, upper-cased.
std::string LibraryName(std::string_view outputFile);

// A /V comment keeps to its one line: line feeds and carriage returns in
// the readable declaration are written as "\n" and "\r".
std::string EscapeLineBreaks(std::string text);
