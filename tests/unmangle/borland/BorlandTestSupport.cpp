/*
 * Runs the decoder on a private copy of the name and compares its text and kind with tables of
 * expected results. Both table checks go through Decode, so the buffer checks apply to their cases
 * as well.
 */
#include "BorlandTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr std::size_t Guard = 64;
constexpr char GuardByte = '\x5a';
// Neither zero nor the guard byte, so a missing NUL shows up instead of being supplied by the
// fresh buffer.
constexpr char FillByte = '\x7e';
} // namespace

// The decoder gets a NUL-terminated copy and a buffer in the middle of a larger area, with 64
// guard bytes on either side. With size 0 there is no room for a NUL, so the text stays empty and
// only the guards are checked.
Decoded Decode(std::string_view name, int flags, unsigned size) {
    std::vector<char> input(name.begin(), name.end());
    input.push_back('\0');
    std::vector<char> area(Guard + size + Guard, GuardByte);
    std::fill_n(area.begin() + Guard, size, FillByte);
    char* buffer = area.data() + Guard;

    Decoded result;
    result.kind = DecodeBorlandName(input.data(), buffer, size, flags);
    for (std::size_t i = 0; i < Guard; ++i) {
        EXPECT_EQ(area[i], GuardByte) << "written before the buffer: " << name;
        EXPECT_EQ(area[Guard + size + i], GuardByte) << "written after the buffer: " << name;
    }
    if (size > 0) {
        const void* nul = std::memchr(buffer, '\0', size);
        EXPECT_NE(nul, nullptr) << "text not ended within the buffer: " << name;
        if (nul != nullptr)
            result.text.assign(static_cast<const char*>(buffer), static_cast<const char*>(nul));
    }
    return result;
}

void ExpectNames(std::span<const NameCase> cases, int flags) {
    for (const NameCase& c : cases) {
        const Decoded decoded = Decode(c.name, flags);
        EXPECT_EQ(decoded.text, c.text) << "name " << c.name;
        EXPECT_EQ(decoded.kind, c.kind) << "name " << c.name;
    }
}

// The code "a5$i" is decoded as "@f$qa5$i" and must give "f(int[5])"; the closing parenthesis
// shows that the list was read to its end.
void ExpectTypes(std::span<const TypeCase> cases) {
    for (const TypeCase& c : cases) {
        const Decoded decoded = Decode(std::string("@f$q") + c.code);
        EXPECT_EQ(decoded.text, std::string("f(") + c.text + ")") << "type " << c.code;
        EXPECT_EQ(decoded.kind, FunctionName) << "type " << c.code;
    }
}
