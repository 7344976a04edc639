// Tables of cases for the tests of the current Microsoft-scheme decoder.
#pragma once

#include <span>
#include <string>
#include <string_view>

// A whole name and its readable declaration ("" when it does not decode).
// `bReferenceDiffers` marks the few texts llvm-undname shows otherwise (each
// table says why).
struct McCase {
    std::string_view name;
    std::string_view text;
    bool bReferenceDiffers = false;
};

// The cases of one family of the grammar.
struct McFamily {
    std::string_view name;
    std::span<const McCase> cases;
};

std::span<const McFamily> CaseFamilies();

// Decodes a name held in a buffer of exactly its own size, so that a read
// past its end shows under the address sanitizer.
std::string DecodeExactly(std::string_view name);
