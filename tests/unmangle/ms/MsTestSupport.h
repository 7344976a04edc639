// Tables of cases for the tests of the Microsoft-scheme decoder.
#pragma once

#include <span>
#include <string>
#include <string_view>

// A whole name and its readable declaration ("" when it does not decode).
struct MsCase {
    std::string_view name;
    std::string_view text;
};

// Decodes every name of the table and compares; a failure names the case.
void ExpectDecodings(std::span<const MsCase> cases);

// Decodes a name held in a buffer of exactly its own size, so that a read
// past its end shows under the address sanitizer, and checks that the name
// was not changed.
std::string DecodeExactly(std::string_view name);
