// Upper-casing of command-line words and of the library name.
#pragma once

#include <string>
#include <string_view>

// The upper-case form of `text` by the rule of the deliverable: `ordsmith`
// converts "a" to "z" only; `ordsmt32` converts with the system's conversion
// on Windows and with the Windows-1252 mapping elsewhere.
std::string ToUpper(std::string_view text);

// Compares two texts without regard to the case of "a" to "z".
bool EqualsNoCase(std::string_view a, std::string_view b);
