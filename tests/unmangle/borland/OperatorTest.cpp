// Operators and conversion operators.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Builds encoded names around an operator and compares both the written text and the kind that
// Decode reports. An operator code follows "$b" and selects a symbol, while a conversion follows
// "$o" and spells a whole target type. The first test composes its names from a table; the others
// list complete names, failing ones included, for ExpectNames.
TEST(BorlandOperator, EveryOperatorCode) {
    // Several codes share a symbol, such as "adr" and "and" for "&", so the checks print the code
    // to show which row failed.
    const struct {
        const char* code;
        const char* symbol;
    } cases[] = {
        {"add", "+"},       {"adr", "&"},     {"and", "&"},        {"asg", "="},    {"land", "&&"},
        {"lor", "||"},      {"call", "()"},   {"cmp", "~"},        {"fnc", "()"},   {"dec", "--"},
        {"dele", "delete"}, {"div", "/"},     {"eql", "=="},       {"geq", ">="},   {"gtr", ">"},
        {"inc", "++"},      {"ind", "*"},     {"leq", "<="},       {"lsh", "<<"},   {"lss", "<"},
        {"mod", "%"},       {"mul", "*"},     {"neq", "!="},       {"new", "new"},  {"not", "!"},
        {"or", "|"},        {"rand", "&="},   {"rdiv", "/="},      {"rlsh", "<<="}, {"rmin", "-="},
        {"rmod", "%="},     {"rmul", "*="},   {"ror", "|="},       {"rplu", "+="},  {"rrsh", ">>="},
        {"rsh", ">>"},      {"rxor", "^="},   {"sub", "-"},        {"subs", "[]"},  {"xor", "^"},
        {"arow", "->"},     {"nwa", "new[]"}, {"dla", "delete[]"},
    };
    for (const auto& c : cases) {
        // For "add" this decodes "@Foo@$badd$qi" and expects "Foo::operator +(int)".
        const Decoded scoped = Decode(std::string("@Foo@$b") + c.code + "$qi");
        EXPECT_EQ(scoped.text, std::string("Foo::operator ") + c.symbol + "(int)") << c.code;
        EXPECT_EQ(scoped.kind, OperatorName) << c.code;
        const Decoded free = Decode(std::string("@$b") + c.code + "$qii");
        EXPECT_EQ(free.text, std::string("operator ") + c.symbol + "(int,int)") << c.code;
        EXPECT_EQ(free.kind, OperatorName) << c.code;
    }
}

TEST(BorlandOperator, UnknownCodesFail) {
    // The scope and "operator " stay in front of the mark, but the parameter list after the bad
    // code is dropped. The kind remains OperatorName.
    const NameCase cases[] = {
        {"@Foo@$bzzz$qi", "Foo::operator ...", OperatorName},
        {"@Foo@$bad$qi", "Foo::operator ...", OperatorName}, // codes are compared whole
        {"@Foo@$baddx$qi", "Foo::operator ...", OperatorName},
        {"@Foo@$bADD$qi", "Foo::operator ...", OperatorName}, // and case-sensitively
        {"@Foo@$bct$qv", "Foo::operator ...", OperatorName},
        {"@Foo@$bctrx$qv", "Foo::operator ...", OperatorName},
        {"@$bzz$qv", "operator ...", OperatorName},
    };
    ExpectNames(cases);
}

TEST(BorlandOperator, Conversions) {
    // An "x" before the target type puts const in front of that type, while one before "q" puts it
    // after the parameter list.
    const NameCase cases[] = {
        {"@Foo@$opc$qv", "Foo::operator char near*()", ConversionName},
        {"@Foo@$oi$qv", "Foo::operator int()", ConversionName},
        {"@Foo@$oui$xqv", "Foo::operator unsigned int() const", ConversionName},
        {"@Foo@$ox3Bar$qv", "Foo::operator const Bar()", ConversionName},
        {"@Foo@$o6ns@Bar$qv", "Foo::operator ns::Bar()", ConversionName},
        {"@$oi$qv", "operator int()", ConversionName},
        {"@Foo@$oZ$qv", "Foo::operator ...", ConversionName},
        // The target type ends with the member text, at its "$".
        {"@Foo@$o9Bar$qv", "Foo::operator ...", ConversionName},
    };
    ExpectNames(cases);
}

} // namespace
