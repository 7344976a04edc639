// Classification of names into kinds, the entry's flags and buffers.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BorlandClassification, WorkedExamples) {
    const NameCase cases[] = {
        {"@foo$qv", "foo()", FunctionName},
        {"@foo$qi", "foo(int)", FunctionName},
        {"@FOO$QV", "foo()", FunctionName},
        {"@Foo@bar$xqv", "Foo::bar() const", FunctionName},
        {"@Foo@bar$qxupcr3Foo", "Foo::bar(const char huge *,Foo near&)", FunctionName},
        {"@Foo@$bctr$qv", "Foo::Foo()", ConstructorName},
        {"@ns@Foo@$bdtr$qv", "ns::Foo::~Foo()", DestructorName},
        {"@Foo@$basg$qrx3Foo", "Foo::operator =(const Foo near&)", OperatorName},
        {"@Foo@$bnwa$qui", "Foo::operator new[](unsigned int)", OperatorName},
        {"@Foo@$opc$qv", "Foo::operator char near*()", ConversionName},
        {"@Foo@count", "Foo::count", PlainName},
        {"@ns@%vector$ti%@size$qv", "ns::vector<int>::size()", FunctionName},
        {"@%T$t3Foo%@f$qv", "T<Foo>::f()", FunctionName},
        {"@f$qit1t1", "f(int,int,int)", FunctionName},
        {"@f$qzcucsculuiei", "f(char,unsigned char,short,char,unsigned long,unsigned int,...,int)",
         FunctionName},
        {"@f$qM3Fooi", "f(int Foo::*)", FunctionName},
        {"@f$q6ns@Fooi", "f(ns::Foo,int)", FunctionName},
        {"@f$qpqi$v", "f(void(near*)(int))", FunctionName},
        {"@$vc1$12$3$4$", "__vc1$thunk__[12,3,4]", ThunkName},
        {"@foo", "@foo", NotDecoded},
        {"_main", "_main", NotDecoded},
    };
    ExpectNames(cases);
}

} // namespace
