// Text formatting: the printf-style conversions the program's messages and
// export texts use ("%s", "%c", "%d", "%u"), into a growing string, so that
// no text is ever cut.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using FormatArg = std::variant<std::string_view, char, long long>;

// Formats `format` with the arguments in order; "%%" gives "%". A
// conversion without an argument left gives nothing.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

// Appends `value` in decimal with at least `width` digits, zero-filled.
void AppendZeroPadded(std::string& out, long long value, int width);
