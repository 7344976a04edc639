// Qualified names and template names, written as the scope of "@...@f".
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ScopeCase {
    const char* scope;
    const char* text; // the whole text of "@<scope>@f"
};

void ExpectScopes(std::span<const ScopeCase> cases) {
    for (const ScopeCase& c : cases) {
        const Decoded decoded = Decode(std::string("@") + c.scope + "@f");
        EXPECT_EQ(decoded.text, c.text) << "scope " << c.scope;
        EXPECT_EQ(decoded.kind, PlainName) << "scope " << c.scope;
    }
}

TEST(BorlandQualifiedName, WorkedExamples) {
    const ScopeCase cases[] = {
        {"ns@Foo", "ns::Foo::f"},           {"%vector$ti%", "vector<int>::f"},
        {"%T$ii$10%", "T<10>::f"},          {"%T$gi$x%", "T<&x>::f"},
        {"%T$mi$A@B$c%", "T<&A::B::c>::f"}, {"%T$ti%@%U$tc%", "T<int>::U<char>::f"},
    };
    ExpectScopes(cases);
}

TEST(BorlandQualifiedName, TemplateArguments) {
    const ScopeCase cases[] = {
        {"%T$ti$tc%", "T<int,char>::f"},
        {"%T$ii$1$ii$2%", "T<1,2>::f"},
        {"%T$ti$ii$-3$gi$x$mi$A$m%", "T<int,-3,&x,&A::m>::f"},
        {"%T$t3Foo%", "T<Foo>::f"},
        {"%T$t11%vector$ti%%", "T<vector<int>>::f"},
        {"%T$tpxc%", "T<const char near*>::f"},
        {"%T$ipc$1%", "T<1>::f"}, // the value's type is read and dropped
        {"%T$ii$%", "T<>::f"},    // an empty value
        {"%$ti%", "<int>::f"},    // an empty template name
        {"%T$ti%x", "T<int>::f"}, // what follows other than "%@" is not written
        {"ns@%T$ti%@Foo", "ns::T<int>::Foo::f"},
        {"%T$ti%@%U$tc%@V", "T<int>::U<char>::V::f"},
        {"%A@B$ti%", "A@B<int>::f"}, // the template's own name is written as it stands
    };
    ExpectScopes(cases);
}

TEST(BorlandQualifiedName, FailuresKeepTheTextWritten) {
    const ScopeCase cases[] = {
        {"%T%", "..."},         // no "$" after the template's own name
        {"%T$xi%", "T<..."},    // an unknown argument letter
        {"%T$ii%", "T<int..."}, // no "$" after a value's type: its dropped text shows
        {"%T$tZ%", "T<..."},    // a type that fails
        // A member's class path with no "$" after it: the "&" before it stays.
        {"%T$mi$AB%", "T<&..."},
        {"%T$mi$A@B%", "T<&..."},
        {"%T$mpc$AB%", "T<&..."}, // written over the longer dropped type text
        {"%T$t%", "T<..."},       // "%" is no type
        {"%T$i8Foo$1%", "T<..."}, // a count past the end of the scope, which ends at the "@"
    };
    ExpectScopes(cases);
    const NameCase names[] = {
        {"@%T$ii%@f$qv", "T<int...", FunctionName},
        // The end of the text before a value's "$" or "%".
        {"@f$q8%T$ii$10", "f(T<int...", FunctionName},
        {"@f$q9%T$mi$A$c", "f(T<&A::...", FunctionName},
        {"@f$q5%T$ti", "f(T<int>)", FunctionName},
        {"@f$q2%T", "f(...", FunctionName},
        {"@f$q3%T$", "f(T<...", FunctionName},          // the text ends before the argument letter
        {"@f$q8%T$iZ$1%", "f(T<...", FunctionName},     // a value's type that fails
        {"@f$q10%T$mi$%U$c", "f(T<&...", FunctionName}, // a class path that cannot be written
        // A class path that the end of the text cuts before its "$".
        {"@f$q8%T$mi$Ab", "f(T<&...", FunctionName},
        {"@f$q6%T$mi$", "f(T<&...", FunctionName},
        {"@f$q9%T$mi$Ab%", "f(T<&...", FunctionName},
        {"@f$q8%T$gi$Ab", "f(T<&...", FunctionName}, // an address's name, likewise
        {"@f$q5%T$mi", "f(T<int...", FunctionName},  // no "$" after the type: no "&" yet
        // A count that runs on past the template name while it is passed over.
        {"@%T$t9Foo%@f", "T<...", NotDecoded},
    };
    ExpectNames(names);
}

TEST(BorlandQualifiedName, ShorterTextOverADroppedOneLeavesNoTrace) {
    // The dropped "char near*" of the value's type is longer than what is
    // written over it; none of it shows after the text that follows.
    const NameCase cases[] = {
        {"@%T$ipc$1%@f$qv", "T<1>::f()", FunctionName},
        {"@f$q13%T$iM3Fooi$1%", "f(T<1>)", FunctionName},
    };
    ExpectNames(cases);
}

} // namespace
