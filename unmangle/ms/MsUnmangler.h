// Decoder for names of the Microsoft C++ mangling scheme (names beginning "?").
#pragma once

#include <string>
#include <string_view>

// Returns the readable declaration of a Microsoft-scheme name, or the empty
// text when the name does not begin with "?", cannot be decoded, or decodes
// to 512 characters or more. Keeps no state between calls.
std::string UnmangleMicrosoftName(std::string_view name);
