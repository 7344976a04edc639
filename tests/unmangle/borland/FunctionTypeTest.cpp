// Function types, pointers to functions and pointers to members.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BorlandFunctionType, PointersToFunctions) {
    const TypeCase cases[] = {
        {"pqi$v", "void(near*)(int)"},
        {"pxqi$v", "void(near*)(int) const"},
        {"pwxqv", "(near*)() const volatile"},
        {"pwqv$i", "int(near*)() volatile"},
        {"nqv$i", "int(far*)()"},
        {"rqv$i", "int(near*)()"}, // a reference to a function is written as a pointer
        {"mqv$i", "int(far*)()"},
        {"upqv$i", "int(huge *)()"},
        {"urqv$i", "int(_seg *)()"},
        {"pqv$pc", "char near*(near*)()"},
        {"pqpqi$v$c", "char(near*)(void(near*)(int))"},
        {"pqv", "(near*)()"}, // no return type
    };
    ExpectTypes(cases);
}

TEST(BorlandFunctionType, BareFunctionTypes) {
    const TypeCase cases[] = {
        {"qi$v", "void(int)"},    {"qv", "()"}, {"q", "()"}, {"qii$pc", "char near*(int,int)"},
        {"xqv$i", "const int()"}, // the prefix stays before the function type
    };
    ExpectTypes(cases);
}

TEST(BorlandFunctionType, PointersToMemberFunctions) {
    const TypeCase cases[] = {
        {"M3Fooqv", "(Foo::*)()"},
        {"M3Fooqi$v", "void(Foo::*)(int)"},
        {"M6ns@Fooqv$i", "int(ns::Foo::*)()"},
        {"M11%vector$ti%qv$i", "int(vector<int>::*)()"},
        // Inside the member's function type every pointer text is written as a class.
        {"M3Fooqpqv$i$v", "void(Foo::*)(int(near::*)())"},
        {"M3Fooqupqv$v", "(Foo::*)(void(huge ::*)())"},
        // The function type after the member pointer ends the mode.
        {"M3Fooqvpqv", "(Foo::*)(),(near*)()"},
        // The mode is a switch, not a count: an inner member pointer ends it.
        {"M1AqM1Bqvpqv", "(A::*)((B::*)(),(near*)())"},
    };
    ExpectTypes(cases);
}

TEST(BorlandFunctionType, TheReturnTypeMovesInFrontOfTheWholeFunctionType) {
    const NameCase cases[] = {
        {"@f$qpqcst1$v", "f(void(near*)(char,short,char))", FunctionName},
        {"@f$qpqa3$i$pc", "f(char near*(near*)(int[3]))", FunctionName},
        {"@Foo@$opqv$i$qv", "Foo::operator (near*)()", ConversionName},
    };
    ExpectNames(cases);
}

TEST(BorlandFunctionType, Failures) {
    const NameCase cases[] = {
        {"@f$qpqv$Z", "f((near*)()...", FunctionName}, // the return type fails
        {"@f$qpqv$xZ", "f((near*)()const ...", FunctionName},
        {"@f$qpqZ", "f((near*)(...", FunctionName}, // a parameter fails
        {"@f$qM3Fooqt1", "f((Foo::*)(...", FunctionName},
        {"@f$qM9Fooqv", "f(...", FunctionName},
        {"@f$qM3Fo%qv", "f((Fo...", FunctionName}, // a class that cannot be written
    };
    ExpectNames(cases);
}

} // namespace
