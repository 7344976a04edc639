// Operator codes after "??": constructors, destructors, the conversion
// operator and every row of the operator table.
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// An operator code and the name it gives a member function of A.
struct OperatorCase {
    std::string_view code;
    std::string_view name;
};

// Every row that names something; "B" (conversion) is tested on its own.
constexpr OperatorCase NamedRows[] = {
    {"2", "operator new"},
    {"3", "operator delete"},
    {"4", "operator ="},
    {"5", "operator >>"},
    {"6", "operator <<"},
    {"7", "operator !"},
    {"8", "operator =="},
    {"9", "operator !="},
    {"A", "operator []"},
    {"C", "operator ->"},
    {"D", "operator *"},
    {"E", "operator ++"},
    {"F", "operator --"},
    {"G", "operator -"},
    {"H", "operator +"},
    {"I", "operator &"},
    {"J", "operator ->*"},
    {"K", "operator /"},
    {"L", "operator %"},
    {"M", "operator <"},
    {"N", "operator <="},
    {"O", "operator >"},
    {"P", "operator >="},
    {"Q", "operator ,"},
    {"R", "operator ()"},
    {"S", "operator ~"},
    {"T", "operator ^"},
    {"U", "operator |"},
    {"V", "operator &&"},
    {"W", "operator ||"},
    {"X", "operator *="},
    {"Y", "operator +="},
    {"Z", "operator -="},
    {"_0", "operator /="},
    {"_1", "operator %="},
    {"_2", "operator <<="},
    {"_3", "operator >>="},
    {"_4", "operator &="},
    {"_5", "operator |="},
    {"_6", "operator ^="},
    {"_7", "vftable"},
    {"_8", "vbtable"},
    {"_9", "vcall_thunk"},
    {"_A", "metaclass"},
    {"_B", "guard"},
    {"_C", "lit_string"},
    {"_D", "ult_vbase_dtor"},
    {"_E", "vec_del_dtor"},
    {"_F", "def_ctor_clos"},
    {"_G", "scal_del_dtor"},
    {"_H", "vec_ctor"},
    {"_I", "vec_dtor"},
    {"_J", "vec_vbase_ctor"},
    {"_S", "!<>="},
    {"_T", "<>"},
    {"_U", "<>="},
    {"_V", "!>"},
    {"_W", "!>="},
    {"_X", "!<"},
    {"_Y", "!<="},
    {"_Z", "!<>"},
};

TEST(MsOperators, EveryNamedRow) {
    for (const OperatorCase& c : NamedRows) {
        const std::string name = "??" + std::string(c.code) + "A@@QAEXH@Z";
        EXPECT_EQ(DecodeExactly(name), "public: void syscall A::" + std::string(c.name) + "(int )")
            << "code " << c.code;
    }
}

// "_K" to "_R" fill the gap between "_J" and "_S" in the table above: they are valid positions
// that name nothing. The other cases use characters that are no codes, or end right after "_".
TEST(MsOperators, UnusedRowsAndBadCodesEndTheDecoding) {
    for (const char* code : {"_K", "_L", "_M", "_N", "_O", "_P", "_Q", "_R"})
        EXPECT_EQ(DecodeExactly("??" + std::string(code) + "A@@QAEXXZ"), "") << code;
    static constexpr MsCase cases[] = {
        {"??aA@@QAEXXZ", ""},
        {"??@A@@QAEXXZ", ""},
        {"??$A@@QAEXXZ", ""},
        {"??_aA@@QAEXXZ", ""},
        {"??__A@@QAEXXZ", ""},
        {"??_", ""},
        {"??\xC1"
         "A@@QAEXXZ",
         ""},
    };
    ExpectDecodings(cases);
}

TEST(MsOperators, OperatorsOutsideClasses) {
    static constexpr MsCase cases[] = {
        {"??H@YAHHH@Z", "int cdecl operator +(int ,int )"},
        {"??_0A@@QAEXH@Z", "public: void syscall A::operator /=(int )"},
        {"??_SA@@QAEHH@Z", "public: int syscall A::!<>=(int )"},
        {"??2@YAPAXI@Z", "void *cdecl operator new(unsigned )"},
        {"??_7A@@6B@", "const A::vftable"},
    };
    ExpectDecodings(cases);
}

TEST(MsOperators, ConstructorsAndDestructorsTakeTheNameOfTheirClass) {
    static constexpr MsCase cases[] = {
        {"??0A@@QAE@XZ", "public: syscall A::A()"},
        {"??1A@@UAE@XZ", "public: virtual syscall A::~A()"},
        {"??0A@n@@QAE@ABV0@@Z", "public: syscall n::A::A(A const &)"},
        {"??1A@n@@QAE@XZ", "public: syscall n::A::~A()"},
        // Only the first scope names the class.
        {"??0A@B@@QAE@XZ", "public: syscall B::A::A()"},
        // Without a scope there is no name to print.
        {"??0@YAXXZ", ""},
        {"??1@YAXXZ", ""},
    };
    ExpectDecodings(cases);
}

// The target type is encoded where other functions have their return type, and it is printed there
// as well, so nothing stands between "A::" and the argument list. In "QBEPADXZ", "B" is the const
// object qualifier and "PAD" the type "char *". If the input ends before the type, there is no
// result.
TEST(MsOperators, TheConversionOperatorPrintsItsTypeAfterOperator) {
    static constexpr MsCase cases[] = {
        {"??BA@@QAEHXZ", "public: operator int syscall A::()"},
        {"??BA@@QBEPADXZ", "public: operator char *syscall A::()const "},
        {"??B@YAHXZ", "operator int cdecl ()"},
        {"??BA@@QAE", ""},
    };
    ExpectDecodings(cases);
}

} // namespace
