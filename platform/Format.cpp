/*
 * Expands a format in one pass, handing conversions the next argument and letting that argument's
 * type, not the letter after the percent sign, decide how it is written.
 */
#include "platform/Format.h"

#include <charconv>

void AppendZeroPadded(std::string& out, long long value, int width) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    // The sign lies outside the width: -5 at width 3 gives "-005".
    for (auto n = result.ptr - digits; n < width; ++n)
        out += '0';
    out.append(digits, result.ptr);
}

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    const FormatArg* next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A percent sign that ends the format has no letter after it and is copied as text.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char conversion = format[++i];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        if (next == args.end())
            continue;
        const FormatArg& arg = *next++;
        if (const auto* text = std::get_if<std::string_view>(&arg))
            out.append(*text);
        else if (const auto* c = std::get_if<char>(&arg))
            out += *c;
        else
            AppendZeroPadded(out, std::get<long long>(arg), 1);
    }
    return out;
}
