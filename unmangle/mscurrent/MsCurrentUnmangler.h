// Decoder for names of the Microsoft C++ scheme as current compilers write
// them (names beginning "?").
#pragma once

#include <string>
#include <string_view>

// Returns the readable declaration of the name, or the empty text when the
// name does not begin with "?" or does not decode. Keeps no state between
// calls, never prints and never throws (allocation failure aside).
std::string UnmangleMicrosoftCurrentName(std::string_view name);
