// The letter tables of the scheme: operators, types and calling conventions.
#pragma once

#include <cstdint>
#include <string_view>

namespace mscurrent {

enum class EOperator : std::uint8_t {
    None, // no such code
    Name, // a fixed text
    Constructor,
    Destructor,
    Conversion,
    Special, // read by a rule of its own
};

struct COperator {
    EOperator m_eKind = EOperator::None;
    std::string_view m_strText;
};

// The operator of code `c` after "?", "?_" (level 1) or "?__" (level 2).
COperator OperatorCode(unsigned level, char c);

// Qualifier letters: "A" to "D", or "Q" to "T" (of members), for none,
// const, volatile or both.
inline bool IsCvLetter(char c) {
    return (c >= 'A' && c <= 'D') || (c >= 'Q' && c <= 'T');
}
// The qualifier flags (FlagConst, FlagVolatile) of such a letter.
inline std::uint16_t CvFlags(char c) {
    return static_cast<std::uint16_t>((c - 'A') & 3);
}

// The type of a one-letter code, of a code after "_", or the empty text.
std::string_view PrimitiveType(char c);
std::string_view ExtendedType(char c);

// The calling convention of a character: the empty text for those with no
// name, which other tools take as well.
std::string_view CallingConvention(char c);

// What a function's letter says: access, static, virtual, thunk.
struct CFunctionKind {
    std::string_view m_strAccess; // "public: " or empty
    bool m_bMember = false;       // has a this pointer
    bool m_bStatic = false;
    bool m_bVirtual = false;
    bool m_bAdjustor = false; // a thunk with one offset
};
bool FunctionKind(char c, CFunctionKind& kind);

// The access of a vtordisp thunk's digit ("$0" to "$5").
std::string_view ThunkAccess(char digit);

} // namespace mscurrent
