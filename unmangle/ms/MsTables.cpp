/*
 * Answers the decoder's lookups of single code letters from constant tables and switches, so
 * nothing here keeps state and calls may come in any order. The operator table is put together at
 * compile time from the codes shared with other dialects and the rows this scheme adds. Words that
 * precede other text carry their own trailing space, so callers can join them directly. Letters or
 * rows without a meaning give an empty text, an Unused row or DeclarationKind::None.
 */
#include "unmangle/ms/MsTables.h"

#include "unmangle/common/MsOperatorCodes.h"

#include <array>

namespace ms {
namespace {

using enum OperatorKind;

// The special names from "??_7" on, and the codes without a name, which
// this scheme has of its own; the codes before them are the shared ones.
constexpr std::size_t SharedRows = UnderscoreRowBase + unmangle::SharedLevel1Codes;
// The place of a row is its code, so gaps must stay as Unused rows. A row left off the end would
// still compile, but would be zero-initialized to kind Constructor, the first enumerator.
constexpr std::array<COperatorRow, OperatorRows - SharedRows> OwnRows = {{
    // "_7" to "_9"
    {Special, "vftable"},
    {Special, "vbtable"},
    {Special, "vcall_thunk"},
    // "_A" to "_Z"
    {Special, "metaclass"},
    {Special, "guard"},
    {Special, "lit_string"},
    {Special, "ult_vbase_dtor"},
    {Special, "vec_del_dtor"},
    {Special, "def_ctor_clos"},
    {Special, "scal_del_dtor"},
    {Special, "vec_ctor"},
    {Special, "vec_dtor"},
    {Special, "vec_vbase_ctor"},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Unused, ""},
    {Special, "!<>="},
    {Special, "<>"},
    {Special, "<>="},
    {Special, "!>"},
    {Special, "!>="},
    {Special, "!<"},
    {Special, "!<="},
    {Special, "!<>"},
}};

// Kinds not listed become Unused, so a new shared kind decodes to nothing until it gets a case
// here.
constexpr COperatorRow RowOf(unmangle::COperatorCode code) {
    switch (code.m_eKind) {
    case unmangle::EOperatorCode::Constructor:
        return {Constructor, ""};
    case unmangle::EOperatorCode::Destructor:
        return {Destructor, ""};
    case unmangle::EOperatorCode::Conversion:
        return {Conversion, ""};
    case unmangle::EOperatorCode::Operator:
        return {Operator, code.m_strSymbol};
    default:
        return {Unused, ""};
    }
}

constexpr std::array<COperatorRow, OperatorRows> Operators = [] {
    std::array<COperatorRow, OperatorRows> rows{};
    for (std::size_t i = 0; i < SharedRows; ++i) {
        // Shared codes are numbered afresh on each level: row 38 is level 1, index 2.
        const unsigned level = i < UnderscoreRowBase ? 0 : 1;
        const std::size_t index = i < UnderscoreRowBase ? i : i - UnderscoreRowBase;
        rows[i] = RowOf(unmangle::SharedOperatorCode(level, index, unmangle::EMsDialect::Older));
    }
    // Row 43 takes the first own row, "vftable", and row 64 takes own row 21, "!<>=".
    for (std::size_t i = SharedRows; i < OperatorRows; ++i)
        rows[i] = OwnRows[i - SharedRows];
    return rows;
}();
// Checks rows on both sides of each seam, so a shift in the shared codes or in the own rows stops
// the build.
static_assert(Operators[0].kind == Constructor && Operators[11].kind == Conversion &&
              Operators[35].text == "-=" && Operators[38].text == "<<=" &&
              Operators[42].text == "^=" && Operators[43].text == "vftable" &&
              Operators[55].text == "vec_vbase_ctor" && Operators[56].kind == Unused &&
              Operators[63].kind == Unused && Operators[64].text == "!<>=" &&
              Operators[71].text == "!<>");

constexpr std::array<std::string_view, 13> BasicTypeNames = {
    "signed char ", "char ",     "unsigned char ", "short ",         "unsigned short ",
    "int ",         "unsigned ", "long ",          "unsigned long ", "__segment ",
    "float ",       "double ",   "long double "};

// Even places are the plain conventions, odd ones their "saveregs" forms.
constexpr std::array<std::string_view, 12> CallingConventionNames = {
    "cdecl ",    "cdecl saveregs ",    "pascal ",    "pascal saveregs ",
    "syscall ",  "syscall saveregs ",  "stdcall ",   "stdcall saveregs ",
    "fastcall ", "fastcall saveregs ", "interrupt ", "interrupt saveregs "};

// Indexed by the low four bits of a modifier code: 6 is binary 0110, far plus volatile, "far
// volatile ".
constexpr std::array<std::string_view, 16> ModifierTexts = {
    "",       "const ",       "volatile ",       "const volatile ",
    "far ",   "far const ",   "far volatile ",   "far const volatile ",
    "huge ",  "huge const ",  "huge volatile ",  "huge const volatile ",
    "based ", "based const ", "based volatile ", "based const volatile "};

} // namespace

const COperatorRow& OperatorRow(std::size_t row) {
    // Static, because a reference to it is returned.
    static constexpr COperatorRow None{Unused, ""};
    return row < Operators.size() ? Operators[row] : None;
}

// Digits "0" to "2" are data, yet share the prefixes of static member functions. "3", "Y" and "Z"
// are declarations without a prefix, so an empty result does not mean an invalid letter.
std::string_view AccessPrefix(char letter) {
    switch (letter) {
    case '0':
    case 'C':
    case 'D':
        return "private: static ";
    case '1':
    case 'K':
    case 'L':
        return "protected: static ";
    case '2':
    case 'S':
    case 'T':
        return "public: static ";
    case 'A':
    case 'B':
        return "private: ";
    case 'E':
    case 'F':
        return "private: virtual ";
    case 'I':
    case 'J':
        return "protected: ";
    case 'M':
    case 'N':
        return "protected: virtual ";
    case 'Q':
    case 'R':
        return "public: ";
    case 'U':
    case 'V':
        return "public: virtual ";
    default:
        return "";
    }
}

// The letters grouped as Member and Static here must agree with the prefixes in AccessPrefix: "C"
// is Static here and "private: static " there.
DeclarationKind DeclarationKindOf(char letter) {
    switch (letter) {
    case '$':
    case '_':
        return DeclarationKind::Skip;
    case '0':
    case '1':
    case '2':
    case '3':
        return DeclarationKind::Data;
    case '6':
    case '7':
        return DeclarationKind::VirtualTable;
    case 'A':
    case 'B':
    case 'E':
    case 'F':
    case 'I':
    case 'J':
    case 'M':
    case 'N':
    case 'Q':
    case 'R':
    case 'U':
    case 'V':
        return DeclarationKind::Member;
    case 'C':
    case 'D':
    case 'K':
    case 'L':
    case 'S':
    case 'T':
    case 'Y':
        return DeclarationKind::Static;
    case 'Z':
        return DeclarationKind::FarFunction;
    default:
        return DeclarationKind::None;
    }
}

std::string_view BasicTypeName(char letter) {
    // The range test comes first because a letter below "C" would turn into a huge index. "H"
    // gives index 5, "int ".
    if (letter < 'C' || letter > 'O')
        return {};
    return BasicTypeNames[static_cast<std::size_t>(letter - 'C')];
}

std::string_view CallingConventionName(char letter) {
    if (letter < 'A' || letter > 'L')
        return {};
    return CallingConventionNames[static_cast<std::size_t>(letter - 'A')];
}

std::string_view ModifierWords(unsigned code) {
    // The mask drops the member bit and keeps the index inside the table: "B" (1) and "R" (17)
    // both give "const ".
    return ModifierTexts[code & 15];
}

} // namespace ms
