/*
 * Turns operator codes into their symbols by a linear search of a constant table.
 */
#include "unmangle/borland/BorlandOperators.h"

namespace borland {

// Different codes may share a symbol ("adr" and "and" both give "&"), so a symbol does not lead
// back to one code. The size must match the rows: a spare row would have an empty code, which an
// empty `code` would match.
const std::array<BorlandOperatorCode, 43> BorlandOperatorCodes = {{
    {"add", "+"},       {"adr", "&"},     {"and", "&"},        {"asg", "="},    {"land", "&&"},
    {"lor", "||"},      {"call", "()"},   {"cmp", "~"},        {"fnc", "()"},   {"dec", "--"},
    {"dele", "delete"}, {"div", "/"},     {"eql", "=="},       {"geq", ">="},   {"gtr", ">"},
    {"inc", "++"},      {"ind", "*"},     {"leq", "<="},       {"lsh", "<<"},   {"lss", "<"},
    {"mod", "%"},       {"mul", "*"},     {"neq", "!="},       {"new", "new"},  {"not", "!"},
    {"or", "|"},        {"rand", "&="},   {"rdiv", "/="},      {"rlsh", "<<="}, {"rmin", "-="},
    {"rmod", "%="},     {"rmul", "*="},   {"ror", "|="},       {"rplu", "+="},  {"rrsh", ">>="},
    {"rsh", ">>"},      {"rxor", "^="},   {"sub", "-"},        {"subs", "[]"},  {"xor", "^"},
    {"arow", "->"},     {"nwa", "new[]"}, {"dla", "delete[]"},
}};

std::optional<std::string_view> FindOperatorSymbol(std::string_view code) {
    for (const BorlandOperatorCode& row : BorlandOperatorCodes)
        if (row.code == code)
            return row.symbol;
    // "ctr" and "dtr" have no row and end here.
    return std::nullopt;
}

} // namespace borland
