// Helpers for the tests of the Borland-scheme decoder: decoding into a
// buffer with guard bytes on both sides, and tables of cases.
#pragma once

#include "unmangle/borland/BorlandUnmangler.h"

#include <span>
#include <string>
#include <string_view>

struct Decoded {
    int kind = -1;
    std::string text;
};

// Decodes `name` into a buffer of `size` characters and checks that nothing
// outside it was touched and that the text ends within it.
Decoded Decode(std::string_view name, int flags = WithSignature, unsigned size = 512);

// A whole name and what it decodes to.
struct NameCase {
    const char* name;
    const char* text;
    int kind;
};
void ExpectNames(std::span<const NameCase> cases, int flags = WithSignature);

// A type code and its text, decoded as the only parameter of "@f$q...".
struct TypeCase {
    const char* code;
    const char* text;
};
void ExpectTypes(std::span<const TypeCase> cases);
