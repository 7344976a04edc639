/*
 * Turns the code characters of a mangled name into operators, type names, calling conventions,
 * access and function kinds. The operator tables are built during compilation: the shared codes
 * are spelled into fixed buffers, then joined with each level's own entries, and the results are
 * views into those buffers or into literals. The functions at the end only check a character's
 * range and index a table, so the position of an entry is its meaning. Nothing here changes at run
 * time. ReadOperator in the decoder acts on the kind that OperatorCode returns, and reads the text
 * for named operators alone.
 */
#include "unmangle/mscurrent/MsCurrentTables.h"

#include "platform/CharClass.h"
#include "unmangle/common/MsOperatorCodes.h"

#include <algorithm>
#include <array>
#include <span>

namespace mscurrent {

namespace {

// The text may be empty, which still counts as a name: ReadOperator then makes an identifier that
// shows nothing, where the kind None makes the decoding fail.
constexpr COperator Op(std::string_view text) {
    return {EOperator::Name, text};
}
constexpr COperator Kind(EOperator kind) {
    return {kind, {}};
}
constexpr COperator Absent{};

// "operator" and the symbol of a shared operator code, with a blank before
// a word ("operator new", "operator=").
struct CSpelledOperator {
    // Sixteen characters leave seven for a word after "operator " and eight for a symbol after
    // "operator". A longer one would index past the array, which stops the compilation because the
    // names are built as constants.
    std::array<char, 16> m_szText{};
    std::size_t m_nLength = 0;

    constexpr void Append(std::string_view text) {
        for (const char c : text)
            m_szText[m_nLength++] = c;
    }
    // The view points into this object, so it is good only as long as the object stays in place.
    constexpr std::string_view View() const { return {m_szText.data(), m_nLength}; }
};

template <std::size_t Count> constexpr auto SpellSharedCodes(unsigned level) {
    std::array<CSpelledOperator, Count> names{};
    for (std::size_t i = 0; i < Count; ++i) {
        const unmangle::COperatorCode code =
            unmangle::SharedOperatorCode(level, i, unmangle::EMsDialect::Current);
        // Constructors, destructors and conversions keep a length of zero, as their kind alone
        // tells them apart. The skip also keeps front() below from meeting the empty symbol such a
        // code may have.
        if (code.m_eKind != unmangle::EOperatorCode::Operator)
            continue;
        names[i].Append("operator");
        if (charclass::IsLetter(code.m_strSymbol.front()))
            names[i].Append(" ");
        names[i].Append(code.m_strSymbol);
    }
    return names;
}
// These arrays must stay at namespace scope: the tables below hold views into their buffers, not
// copies of the text.
constexpr auto Level0Names = SpellSharedCodes<unmangle::OperatorCodesPerLevel>(0);
constexpr auto Level1Names = SpellSharedCodes<unmangle::SharedLevel1Codes>(1);

// The name counts only in the default case; for the three structural kinds it is dropped.
constexpr COperator SharedCode(unmangle::EOperatorCode kind, std::string_view name) {
    switch (kind) {
    case unmangle::EOperatorCode::Constructor:
        return Kind(EOperator::Constructor);
    case unmangle::EOperatorCode::Destructor:
        return Kind(EOperator::Destructor);
    case unmangle::EOperatorCode::Conversion:
        return Kind(EOperator::Conversion);
    default:
        return Op(name);
    }
}

// Codes "0"-"9" then "A"-"Z", at each level: the shared codes first, by the
// names spelled above, then the level's own.
template <std::size_t Shared, std::size_t Own>
constexpr auto LevelTable(unsigned level, const std::array<CSpelledOperator, Shared>& names,
                          const std::array<COperator, Own>& own) {
    std::array<COperator, Shared + Own> codes{};
    for (std::size_t i = 0; i < Shared; ++i) {
        const auto kind =
            unmangle::SharedOperatorCode(level, i, unmangle::EMsDialect::Current).m_eKind;
        codes[i] = SharedCode(kind, names[i].View());
    }
    // The level's own entries follow straight after the shared ones, so the first own entry gets
    // the index Shared. At level 1 that is 7, the place of "`vftable'".
    std::copy(own.begin(), own.end(), codes.begin() + Shared);
    return codes;
}

constexpr std::array<COperator, 0> NoOwnCodes{};
constexpr auto Level0 = LevelTable(0, Level0Names, NoOwnCodes);

// From "_7" on.
constexpr std::array<COperator, 29> Level1Own = {Op("`vftable'"),
                                                 Op("`vbtable'"),
                                                 Op("`vcall'"),
                                                 Absent,
                                                 Op("`local static guard'"),
                                                 Kind(EOperator::Special),
                                                 Op("`vbase dtor'"),
                                                 Op("`vector deleting dtor'"),
                                                 Op("`default ctor closure'"),
                                                 Op("`scalar deleting dtor'"),
                                                 Op("`vector ctor iterator'"),
                                                 Op("`vector dtor iterator'"),
                                                 Op("`vector vbase ctor iterator'"),
                                                 Op("`virtual displacement map'"),
                                                 Op("`eh vector ctor iterator'"),
                                                 Op("`eh vector dtor iterator'"),
                                                 Op("`eh vector vbase ctor iterator'"),
                                                 Op("`copy ctor closure'"),
                                                 Absent,
                                                 Op(""),
                                                 Kind(EOperator::Special),
                                                 Op("`local vftable'"),
                                                 Op("`local vftable ctor closure'"),
                                                 Op("operator new[]"),
                                                 Op("operator delete[]"),
                                                 Op(""),
                                                 Op(""),
                                                 Op(""),
                                                 Op("")};
constexpr auto Level1 = LevelTable(1, Level1Names, Level1Own);
// An entry added to or dropped from either part of level 1 changes the sum and stops the build
// here, before later codes can shift unnoticed.
static_assert(Level0.size() == unmangle::OperatorCodesPerLevel &&
              Level1.size() == unmangle::OperatorCodesPerLevel);
// Spot checks of the order. A letter's index is 10 plus its distance from "A", so "_U" is 10 + 20
// = 30, "operator new[]", and "_Z" is 35, which has no name.
static_assert(Level0[0].m_eKind == EOperator::Constructor &&
              Level0[2].m_strText == "operator new" && Level0[4].m_strText == "operator=" &&
              Level0[11].m_eKind == EOperator::Conversion && Level0[35].m_strText == "operator-=" &&
              Level1[2].m_strText == "operator>>=" && Level1[3].m_strText == "operator<<=" &&
              Level1[7].m_strText == "`vftable'" && Level1[30].m_strText == "operator new[]" &&
              Level1[35].m_strText.empty());

// The ten absent entries are the digits, so "A" is at 10 and the last entry, "M", at 22. A Special
// entry needs its own branch in ReadOperator: there, a level 2 letter other than "K" and "E" is
// read as an atexit destructor.
constexpr std::array<COperator, 23> Level2 = {
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Absent,
    Op("`managed vector ctor iterator'"),
    Op("`managed vector dtor iterator'"),
    Op("`EH vector copy ctor iterator'"),
    Op("`EH vector vbase copy ctor iterator'"),
    Kind(EOperator::Special),
    Kind(EOperator::Special),
    Op("`vector copy ctor iterator'"),
    Op("`vector vbase copy constructor iterator'"),
    Op("`managed vector vbase copy constructor iterator'"),
    Op("`local static thread guard'"),
    Kind(EOperator::Special),
    Op("operator co_await"),
    Op("operator<=>")};

// Codes past a level's table: other tools show them with no name.
constexpr std::array<std::span<const COperator>, 3> Levels = {Level0, Level1, Level2};
constexpr COperator Unnamed = Op("");

// "C" to "O" and "X".
constexpr std::array<std::string_view, 13> Primitives = {
    "signed char", "char",         "unsigned char", "short",         "unsigned short",
    "int",         "unsigned int", "long",          "unsigned long", "",
    "float",       "double",       "long double"};

// "_D" to "_W".
constexpr std::array<std::string_view, 20> Extended = {
    "__int8",  "unsigned __int8",  "__int16",  "unsigned __int16",  "__int32", "unsigned __int32",
    "__int64", "unsigned __int64", "__int128", "unsigned __int128", "bool",    "",
    "",        "char8_t",          "",         "char16_t",          "",        "char32_t",
    "",        "wchar_t"};

// "A" to "X"; "w" is __regcall.
constexpr std::array<std::string_view, 24> Conventions = {"__cdecl",
                                                          "__cdecl",
                                                          "__pascal",
                                                          "__pascal",
                                                          "__thiscall",
                                                          "__thiscall",
                                                          "__stdcall",
                                                          "__stdcall",
                                                          "__fastcall",
                                                          "__fastcall",
                                                          "",
                                                          "",
                                                          "__clrcall",
                                                          "__clrcall",
                                                          "__eabi",
                                                          "__eabi",
                                                          "__vectorcall",
                                                          "",
                                                          "__attribute__((__swiftcall__))",
                                                          "",
                                                          "",
                                                          "",
                                                          "__attribute__((__swiftasynccall__))",
                                                          ""};

// Each text ends with a colon and a blank, ready to stand directly before a declaration.
constexpr std::array<std::string_view, 3> Access = {"private: ", "protected: ", "public: "};

} // namespace

// `level` is the number of underscores before the code, 0 to 2. A character that is no code, or a
// higher level, gives Absent. A valid code past the end of a shorter table gives Unnamed: "__M"
// has index 22 and is "operator<=>", while "__N" has index 23 and shows nothing.
COperator OperatorCode(unsigned level, char c) {
    const std::size_t index = unmangle::OperatorCodeIndex(c);
    if (index == unmangle::OperatorCodesPerLevel || level >= Levels.size())
        return Absent;
    return index < Levels[level].size() ? Levels[level][index] : Unnamed;
}

// The result is empty both for a letter outside the table and for "L", whose entry is blank to
// keep "M" to "O" in place.
std::string_view PrimitiveType(char c) {
    if (c == 'X')
        return "void";
    if (c >= 'C' && c <= 'O')
        return Primitives[static_cast<std::size_t>(c - 'C')];
    return {};
}

// Blank entries hold the places of letters without a type here, so "O" gives the same empty result
// as a character out of range.
std::string_view ExtendedType(char c) {
    if (c >= 'D' && c <= 'W')
        return Extended[static_cast<std::size_t>(c - 'D')];
    return {};
}

// Neighbouring letters often share a convention, as "A" and "B" do. The lower-case "w" lies beyond
// "X" and has to be tested before the range check, which would turn it away.
std::string_view CallingConvention(char c) {
    if (c == 'w')
        return "__regcall";
    if (c < 'A' || c > 'X')
        return {};
    return Conventions[static_cast<std::size_t>(c - 'A')];
}

// Returns false without touching `kind` when the character is no function kind. "Y" and "Z" reset
// it to its defaults.
bool FunctionKind(char c, CFunctionKind& kind) {
    if (c == 'Y' || c == 'Z') {
        kind = {};
        return true;
    }
    if (c < 'A' || c > 'X')
        return false;
    const auto index = static_cast<unsigned>(c - 'A');
    // The 24 letters form three groups of eight, one for each access, and each group has four
    // pairs, one for each role. "S" has index 18: 18 / 8 = 2 is public, and (18 % 8) / 2 = 1 is
    // static.
    const unsigned role = (index % 8) / 2; // member, static, virtual, adjustor
    kind.m_strAccess = Access[index / 8];
    kind.m_bStatic = role == 1;
    kind.m_bMember = role != 1;
    // Other tools show the adjustor thunks of private functions as not virtual.
    kind.m_bVirtual = role == 2 || (role == 3 && index >= 8);
    kind.m_bAdjustor = role == 3;
    return true;
}

// Two digits share each access: "0" and "1" are private, "2" and "3" protected, "4" and "5"
// public. Other characters give an empty text.
std::string_view ThunkAccess(char digit) {
    if (digit < '0' || digit > '5')
        return {};
    return Access[static_cast<std::size_t>(digit - '0') / 2];
}

} // namespace mscurrent
