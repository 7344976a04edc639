// Template names: their arguments, their own remembered lists and the raw
// text that stands in for a template that does not decode.
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A template name as the scope of a member function: "?f@" T "@QAEXXZ".
std::string Member(std::string_view scope) {
    return "?f@" + std::string(scope) + "@QAEXXZ";
}

struct ScopeCase {
    std::string_view scope;
    std::string_view text; // printed before "::f()"
};

void ExpectScopes(std::span<const ScopeCase> cases) {
    for (const ScopeCase& c : cases)
        EXPECT_EQ(DecodeExactly(Member(c.scope)),
                  "public: void syscall " + std::string(c.text) + "::f()")
            << "scope: " << c.scope;
}

TEST(MsTemplates, ArgumentKinds) {
    static constexpr ScopeCase cases[] = {
        {"$vector@TH@", "vector<int >"},
        {"$A@@", "A<>"},
        {"$A@THIBC@@", "A<int ,18>"},
        {"$A@THI@@", "A<int ,0>"},
        {"$A@THI5@", "A<int ,6>"},
        {"$A@R0@", "A<A>"},
        {"$A@RB@@", "A<B>"},
        {"$A@SabC?5?$EB@@", "A<\"abC A\">"},
        {"$A@TVB@@@", "A<B >"},
        {"$A@TP6AXH@Z@", "A<void cdecl (*)(int )>"},
        {"$A@F000008F3@", "A<1>"},
        {"$A@D0000000000000FF3@", "A<1>"},
        {"$A@IBA@I@IA@@", "A<16,0,0>"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, TheArgumentListEndsAtTheFirstOtherLetter) {
    static constexpr ScopeCase cases[] = {
        // "X" ends the list, and the letter after it is stepped over.
        {"$A@THXY", "A<int >"},
        {"$A@XY", "A<>"},
        // Lower-case letters end it too.
        {"$A@THtY", "A<int >"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, NumbersAreReadInTheirEncoding) {
    static constexpr ScopeCase cases[] = {
        {"$A@I0@", "A<1>"},
        {"$A@I9@", "A<10>"},
        {"$A@IP@@", "A<15>"},
        {"$A@IBAA@@", "A<256>"},
        {"$A@IPPPPPPPP@@", "A<4294967295>"},
        // Kept to 32 bits.
        {"$A@IBAAAAAAAB@@", "A<1>"},
        // The character that ends the run goes with it, whatever it is.
        {"$A@IBCX@", "A<18>"},
        {"$A@Ia@", "A<0>"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, FloatingPointArguments) {
    static constexpr ScopeCase cases[] = {
        {"$A@F00000204@", "A<2.5>"},
        {"$A@F000000FB@", "A<-0.5>"},
        {"$A@D00000000786D2314@", "A<1.23457e+06>"},
        {"$A@D953F8F2CF1E65A10@", "A<1e-300>"},
        {"$A@D0000000000000FF7@", "A<inf>"},
        {"$A@D0000000000000FFF@", "A<-inf>"},
        {"$A@F000008F7@", "A<inf>"},
        {"$A@F000008FF@", "A<-inf>"},
        // Every NaN is "nan", whatever its sign bit, in both programs.
        {"$A@F00000CF7@", "A<nan>"},
        {"$A@F00000CFF@", "A<nan>"},
        {"$A@F100008FF@", "A<nan>"},
        {"$A@D0000000000008FF7@", "A<nan>"},
        {"$A@D0000000000008FFF@", "A<nan>"},
        {"$A@D1000000000000FFF@", "A<nan>"},
        {"$A@D0000000000000008@", "A<-0>"},
        // "L" is a double here as well.
        {"$A@L0000000000000FF3@", "A<1>"},
        {"$A@L0000000000008FFF@", "A<nan>"},
        // Characters other than hex digits still give bytes: "a" is 42, a
        // byte from 0x80 counts as at most "9".
        {"$A@F000008a3@", "A<0.000976562>"},
        {"$A@F000008\xC3"
         "3@",
         "A<-5.96046e-08>"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, StringLiterals) {
    static constexpr ScopeCase cases[] = {
        {"$A@Sxyz019@@", "A<\"xyz019\">"},
        {"$A@S@@", "A<\"\">"},
        {"$A@S?0?1?2?3?4?5?7?8?9@@", "A<\",/\\:. \t'-\">"},
        {"$A@S?6@@", "A<\"\n\">"},
        // "?$" and two letters from "A" to "P"; a zero byte adds nothing.
        {"$A@S?$EB?$AA?$PP@@", "A<\"A\xFF\">"},
        // "?" and a letter: the letter with its top bit set.
        {"$A@S?a?Z@@", "A<\"\xE1\xDA\">"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, ATemplateWithoutTextIsItsRawInput) {
    static constexpr ScopeCase cases[] = {
        // An argument type that does not resolve.
        {"$A@T5@", "$A@T5"},
        // The literal stops after "!", "b" ends the list, the raw text runs
        // to the next "@".
        {"$A@Sa!b@", "$A@Sa!b"},
        // "?$" with a letter outside "A" to "P"; "?" and punctuation.
        {"$A@Sa?$AZ@", "$A@Sa?$AZ"},
        {"$A@S?_x@", "$A@S?_x"},
        // An unresolved name digit is left for the list to end at.
        {"$A@R1@", "$A@R1"},
        // The template's own name is a digit of the fresh list.
        {"$0@", "$0"},
        // An argument without result spoils the arguments around it.
        {"$A@THT5TH@", "$A@THT5TH"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, TemplatesNest) {
    static constexpr ScopeCase cases[] = {
        {"$A@TV$B@TH@@@", "A<B<int > >"},
        {"$$A@@@", "A<><>"},
        {"$A@R$B@@@", "A<B<>>"},
    };
    ExpectScopes(cases);
}

TEST(MsTemplates, TheirListsAreTheirOwn) {
    static constexpr MsCase cases[] = {
        // A template's text is remembered outside it.
        {"?f@$A@TVB@@T0@@YAXV1@@Z", "void cdecl A<B ,B >::f(A<B ,B > )"},
        // Its inner names and types are not.
        {"?f@$A@TVB@@T0@@YAXV2@@Z", ""},
        {"?f@$A@TVB@@T0@@YAX0@Z", ""},
        // Type arguments are remembered in the template's own list.
        {"?f@$A@THT0@@QAEXXZ", "public: void syscall A<int ,int >::f()"},
        // The raw text is remembered like a plain fragment.
        {"?f@$A@T5@@YAXV1@@Z", "void cdecl $A@T5::f($A@T5 )"},
        // Names outside are not visible inside: entry 0 is the template's.
        {"?f@$A@R0@@YAXV1@@Z", "void cdecl A<A>::f(A<A> )"},
        // With ten names remembered, the template is not added.
        {"?a@b@c@d@e@f@g@h@i@j@$T@@@YAXV9@@Z", "void cdecl T<>::j::i::h::g::f::e::d::c::b::a(j )"},
        // The outer lists come back whole after the template.
        {"?f@@YAXHV$A@THTD@@0@Z", "void cdecl f(int ,A<int ,char > ,int )"},
    };
    ExpectDecodings(cases);
}

TEST(MsTemplates, TheNameItselfCanBeATemplate) {
    static constexpr MsCase cases[] = {
        {"?$A@TH@@YAXXZ", "void cdecl A<int >()"},
        {"?$A@@@YAXV0@@Z", "void cdecl A<>(A<> )"},
    };
    ExpectDecodings(cases);
}

TEST(MsTemplates, TheEndOfTheInputInsideATemplate) {
    static constexpr MsCase cases[] = {
        // Number arguments whose characters run out end the decoding.
        {"?f@$A@F0000", ""},
        {"?f@$A@D000000000000000", ""},
        {"?f@$A@", ""},
        {"?f@$A@TH", ""},
        {"?f@$A@S", ""},
        {"?f@$A@Sab", ""},
        {"?f@$A@S?", ""},
        {"?f@$A@S?$A", ""},
        {"?f@$A@I", ""},
        {"?f@$A@R", ""},
        {"?f@$", ""},
        // Raw text without a closing "@".
        {"?f@$A@T5", ""},
    };
    ExpectDecodings(cases);
}

} // namespace
