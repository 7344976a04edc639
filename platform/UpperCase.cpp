/*
 * Upper-cases a copy in place, so the length stays the same, by a mapping chosen at build time.
 * EqualsNoCase does not go through ToUpper: it folds ASCII letters alone in every build, so 0xE4
 * and 0xC4 differ there even where ToUpper makes them equal.
 */
#include "platform/UpperCase.h"

#include "settings/BuildSettings.h"

#if defined(_WIN32) && !defined(ORDSMITH_16BIT)
#include <windows.h>
#endif

namespace {

unsigned char UpperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 0x20 : c;
}

// The Windows-1252 upper-case mapping of the system's conversion.
[[maybe_unused]] unsigned char UpperWindows1252(unsigned char c) {
    // 0xF7 is the division sign; taking off 0x20 would make it 0xD7, the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    // Its capital lies outside the 0x20 pattern, which would give 0xDF, the sharp s.
    case 0xFF:
        return 0x9F;
    default:
        return UpperAscii(c);
    }
}

} // namespace

std::string ToUpper(std::string_view text) {
    std::string upper(text);
#if defined(ORDSMITH_16BIT)
    for (char& c : upper)
        c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
#elif defined(_WIN32)
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
#else
    for (char& c : upper)
        c = static_cast<char>(UpperWindows1252(static_cast<unsigned char>(c)));
#endif
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(static_cast<unsigned char>(a[i])) !=
            UpperAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
