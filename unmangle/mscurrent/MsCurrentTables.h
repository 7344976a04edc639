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

// The type of a one-letter code, of a code after "_", or the empty text.
std::string_view PrimitiveType(char c);
std::string_view ExtendedType(char c);

// The calling convention of a letter; false when the letter is none.
bool CallingConvention(char c, std::string_view& text);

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
