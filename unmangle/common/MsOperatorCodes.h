// The operator codes of the Microsoft schemes: a name that begins with "?"
// ("??" for a symbol's own name in the older scheme) names an operator or a
// special function by a code, "_" and a code (level 1), or, today, "__" and
// a code (level 2). A code is a digit or an upper-case letter.
//
// Both dialects read the constructor, the destructor, the conversion and the
// C++ operators of level 0 and of level 1 "0" to "6" alike, but for level 1
// "2" and "3", which they swap; these are here. The other codes name special
// functions, which each dialect names and spells in a table of its own, as
// it spells the operators' texts.
#pragma once

#include "platform/CharClass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unmangle {

inline constexpr std::size_t OperatorCodesPerLevel = 36;
// The codes of level 1 that both dialects read as operators ("_0" to "_6").
inline constexpr std::size_t SharedLevel1Codes = 7;

// The place of a code in its level: "0" to "9" are 0 to 9, "A" to "Z" 10 to
// 35; any other character is no code and gives OperatorCodesPerLevel.
constexpr std::size_t OperatorCodeIndex(char c) {
    if (charclass::IsDigit(c))
        return static_cast<std::size_t>(c - '0');
    if (charclass::IsUpper(c))
        return static_cast<std::size_t>(c - 'A') + 10;
    return OperatorCodesPerLevel;
}

enum class EOperatorCode : std::uint8_t {
    Dialect, // a special function, or no name: the dialect's own table says
    Constructor,
    Destructor,
    Conversion,
    Operator, // a C++ operator, by its symbol
};

struct COperatorCode {
    EOperatorCode m_eKind = EOperatorCode::Dialect;
    std::string_view m_strSymbol; // of an Operator: "new", "=", "->*"
};

enum class EMsDialect : std::uint8_t { Older, Current };

namespace operator_codes {

constexpr COperatorCode Op(std::string_view symbol) {
    return {EOperatorCode::Operator, symbol};
}

inline constexpr std::array<COperatorCode, OperatorCodesPerLevel> Level0 = {{
    // "0" to "9"
    {EOperatorCode::Constructor, {}},
    {EOperatorCode::Destructor, {}},
    Op("new"),
    Op("delete"),
    Op("="),
    Op(">>"),
    Op("<<"),
    Op("!"),
    Op("=="),
    Op("!="),
    // "A" to "Z"
    Op("[]"),
    {EOperatorCode::Conversion, {}},
    Op("->"),
    Op("*"),
    Op("++"),
    Op("--"),
    Op("-"),
    Op("+"),
    Op("&"),
    Op("->*"),
    Op("/"),
    Op("%"),
    Op("<"),
    Op("<="),
    Op(">"),
    Op(">="),
    Op(","),
    Op("()"),
    Op("~"),
    Op("^"),
    Op("|"),
    Op("&&"),
    Op("||"),
    Op("*="),
    Op("+="),
    Op("-="),
}};

// In the order of the older scheme.
inline constexpr std::array<COperatorCode, SharedLevel1Codes> Level1 = {
    {Op("/="), Op("%="), Op("<<="), Op(">>="), Op("&="), Op("|="), Op("^=")}};

} // namespace operator_codes

// The code at `index` of `level` as `dialect` reads it; Dialect for every
// code that is not shared.
constexpr COperatorCode SharedOperatorCode(unsigned level, std::size_t index, EMsDialect dialect) {
    if (level == 0 && index < OperatorCodesPerLevel)
        return operator_codes::Level0[index];
    if (level != 1 || index >= SharedLevel1Codes)
        return {};
    // Today's scheme has ">>=" at "_2" and "<<=" at "_3".
    if (dialect == EMsDialect::Current && (index == 2 || index == 3))
        index ^= 1;
    return operator_codes::Level1[index];
}

} // namespace unmangle
