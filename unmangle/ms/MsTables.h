// The fixed tables of the Microsoft-scheme decoder and its character classes.
#pragma once

#include "platform/CharClass.h"
#include "unmangle/common/MsOperatorCodes.h"

#include <cstddef>
#include <string_view>

namespace ms {

using charclass::IsDigit;
using charclass::IsLetterOrDigit;
using charclass::IsUpper;

// What a row of the operator table names.
enum class OperatorKind {
    Constructor, // "??0"
    Destructor,  // "??1"
    Operator,    // printed after "operator "
    Conversion,  // "??B": the declaration follows "operator "
    Special,     // printed as it stands ("vftable", "!<>=")
    Unused,      // no name: the decoding fails
};

struct COperatorRow {
    OperatorKind kind;
    std::string_view text;
};

// Rows 0 to 35 are selected by "??" and a code, rows 36 to 71 by "??_" and
// one (unmangle::OperatorCodeIndex).
inline constexpr std::size_t UnderscoreRowBase = unmangle::OperatorCodesPerLevel;
inline constexpr std::size_t OperatorRows = 2 * UnderscoreRowBase;
const COperatorRow& OperatorRow(std::size_t row);

// The prefix chosen by the first letter after the qualified name.
std::string_view AccessPrefix(char letter);

// What the letter after the qualified name declares.
enum class DeclarationKind {
    None,         // no declaration
    Skip,         // "$" and "_": the next letter decides
    Data,         // "0" to "3"
    VirtualTable, // "6" and "7"
    Member,       // member functions: an object qualifier follows
    Static,       // static member functions and "Y"
    FarFunction,  // "Z"
};
DeclarationKind DeclarationKindOf(char letter);

// The type word of "C" to "O"; empty for every other letter.
std::string_view BasicTypeName(char letter);

// The calling convention of "A" to "L", with "saveregs " for the second
// letter of each pair; empty for every other letter.
std::string_view CallingConventionName(char letter);

// Modifier codes: "A" to "Z" are 0 to 25, "0" to "5" are 26 to 31. Bit 0
// adds "const ", bit 1 "volatile ", bits 2 and 3 select the memory model,
// bit 4 makes the modifier one of a member of a class.
inline constexpr unsigned ModifierMember = 16;
inline unsigned ModifierCode(char letter) {
    return IsDigit(letter) ? static_cast<unsigned>(letter - '0') + 26
                           : static_cast<unsigned>(letter - 'A');
}
// Based modifiers without a class are not decoded.
inline bool IsPlainBasedModifier(unsigned code) {
    return code >= 12 && code <= 15;
}
// The memory-model word ("", "far ", "huge ", "based ") by bits 2 and 3 of
// the code, then "const " and "volatile " by bits 0 and 1.
std::string_view ModifierWords(unsigned code);

} // namespace ms
