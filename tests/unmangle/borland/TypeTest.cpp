// Types: basic letters, prefixes, counted names, pointers and references,
// pointers to data members.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BorlandType, EveryBasicTypeLetter) {
    const TypeCase cases[] = {
        {"b", "wchar_t"},     {"c", "char"}, {"d", "double"}, {"e", "..."},   {"f", "float"},
        {"g", "long double"}, {"i", "int"},  {"l", "long"},   {"s", "short"}, {"v", "void"},
    };
    // "v" first in a list means "no parameters"; as a later one it is "void".
    for (const TypeCase& c : cases) {
        const std::string code = std::string("i") + c.code;
        EXPECT_EQ(Decode("@f$q" + code).text, std::string("f(int,") + c.text + ")") << code;
    }
    const TypeCase alone[] = {{"c", "char"}, {"g", "long double"}, {"e", "..."}};
    ExpectTypes(alone);
}

TEST(BorlandType, Prefixes) {
    const TypeCase cases[] = {
        {"uc", "unsigned char"},
        {"xuc", "const unsigned char"},
        {"zc", "char"},
        {"wi", "volatile int"},
        {"xwi", "const volatile int"},
        {"wxzui", "volatile const unsigned int"},
        {"ul", "unsigned long"},
        {"uuc", "unsigned unsigned char"}, // each prefix writes its text at once
        {"x3Foo", "const Foo"},
        {"x", "const "}, // a prefix at the end of the text
    };
    ExpectTypes(cases);
}

TEST(BorlandType, CountedNames) {
    const TypeCase cases[] = {
        {"3Foo", "Foo"},
        {"6ns@Foo", "ns::Foo"},
        {"6ns@Fooi", "ns::Foo,int"},
        {"3Foo3Bar", "Foo,Bar"},
        {"11%vector$ti%", "vector<int>"},
        {"12%vector$t1A%i", "vector<A>,int"},
        {"0i", ",int"}, // a count of 0 names the empty text
        {"03Fooi", "Foo,int"},
    };
    ExpectTypes(cases);
}

TEST(BorlandType, PointersAndReferences) {
    const TypeCase cases[] = {
        {"pc", "char near*"},
        {"pxc", "const char near*"},
        {"xpc", "const char near*"},
        {"ppc", "char near*near*"},
        {"rc", "char near&"},
        {"nc", "char far*"},
        {"mc", "char far&"},
        {"upc", "char huge *"},
        {"urc", "char _seg *"},
        {"upupc", "char huge *huge *"},
        {"uuc", "unsigned unsigned char"},
        {"uupc", "unsigned char huge *"},
        {"pa10$i", "int[10]near*"},
        {"p3Foo", "Foo near*"},
        {"rx3Foo", "const Foo near&"},
        {"pe", "...near*"},
        {"pv", "void near*"},
        {"p", "near*"}, // pointed-to type at the end of the text
        {"pwc", "volatile char near*"},
    };
    ExpectTypes(cases);
}

TEST(BorlandType, PointersToDataMembers) {
    const TypeCase cases[] = {
        {"M3Fooi", "int Foo::*"},
        {"M3Foopc", "char near* Foo::*"},
        {"M6ns@Fooxi", "const int ns::Foo::*"},
        {"M11%vector$ti%i", "int vector<int>::*"},
        {"Mi", "int ::*"}, // no count: an empty class name
    };
    ExpectTypes(cases);
}

TEST(BorlandType, FailuresEndTheTextWithTheMark) {
    const NameCase cases[] = {
        {"@f$qh", "f(...", FunctionName}, // no type has this letter
        {"@f$qA", "f(...", FunctionName},
        {"@f$q$", "f(...", FunctionName},
        {"@f$qi\x80", "f(int)", FunctionName}, // no letter or digit: the list ends
        {"@f$q\x80", "f(...", FunctionName},
        {"@f$q9Foo", "f(...", FunctionName}, // a count past the end
        {"@f$q4Foo", "f(...", FunctionName},
        {"@f$q99999999999999999999999Foo", "f(...", FunctionName}, // no wrapping
        {"@f$qM9Fooi", "f(...", FunctionName},
        {"@f$qM3FooZ", "f(...", FunctionName},     // the member's type fails
        {"@f$qxupZ", "f(const ...", FunctionName}, // the pointed-to type fails
        {"@f$qpM3Foo%", "f(...", FunctionName},
        {"@f$q3Fo%", "f(Fo...", FunctionName}, // a counted name that cannot be written
    };
    ExpectNames(cases);
}

} // namespace
