// The entry, name fragments, scopes, qualified type names and the list of
// remembered names.
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MsNames, OnlyNamesBeginningWithAQuestionMarkDecode) {
    static constexpr MsCase cases[] = {
        {"", ""},         {"f", ""}, {"_f@4", ""}, {"@f$qv", ""},
        {"f@@YAXXZ", ""}, {"?", ""}, {"??", ""},   {"?f@@YAHH@Z", "int cdecl f(int )"},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, ScopesArePrintedOutermostFirst) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXXZ", "void cdecl f()"},
        {"?f@b@a@@YAXXZ", "void cdecl a::b::f()"},
        {"?f@A@@QAEXXZ", "public: void syscall A::f()"},
        {"?f@c@b@a@@YAXXZ", "void cdecl a::b::c::f()"},
        // An empty fragment is a fragment like any other.
        {"?@@YAXXZ", "void cdecl ()"},
        {"?f@@@YAXXZ", ""},
        // "?" inside a fragment is plain text.
        {"?f@?$A@@QAEXXZ", "public: void syscall ?$A::f()"},
        // Characters outside the letters are taken as they are.
        {"?f\xE9@A-B@@YAXXZ", "void cdecl A-B::f\xE9()"},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, FragmentsThatDoNotResolveEndTheDecoding) {
    static constexpr MsCase cases[] = {
        // The name's own fragment: a digit with nothing remembered, no "@".
        {"?0@@YAXXZ", ""},
        {"?abc", ""},
        // A scope: unresolvable digit, missing "@", end of the input.
        {"?f@1@@YAXXZ", ""},
        {"?f@abc", ""},
        {"?f@", ""},
        // Nothing after the name.
        {"?f@@", ""},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, DigitsReferToRememberedNames) {
    static constexpr MsCase cases[] = {
        // Entry 0 is the name itself.
        {"?f@0@YAXXZ", "void cdecl f::f()"},
        {"?f@@YAXVA@@V0@@Z", "void cdecl f(A ,f )"},
        {"?f@@YAXVA@@V1@@Z", "void cdecl f(A ,A )"},
        // A fragment found through a digit is not remembered again.
        {"?f@0@YAXV1@@Z", ""},
        // The empty name is remembered too.
        {"?@@YAXV0@H0@Z", "void cdecl ( ,int ,int )"},
        {"?f@@YAXVA@5@@Z", ""},
        {"?f@@YAXVabc", ""},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, OnlyTenNamesAreRemembered) {
    static constexpr MsCase cases[] = {
        {"?f@a@b@c@d@e@f@g@h@i@j@k@@QAEXVl@@V9@@Z",
         "public: void syscall k::j::i::h::g::f::e::d::c::b::a::f(l ,i )"},
        // Nine names: entry 8 is the last one.
        {"?f@a@b@c@d@e@f@g@h@@YAXV8@@Z", "void cdecl h::g::f::e::d::c::b::a::f(h )"},
        {"?f@a@b@c@d@e@f@g@h@@YAXV9@@Z", ""},
        // Names in types count as well; the eleventh is decoded but not kept.
        {"?f@@YAXVa@@Vb@@Vc@@Vd@@Ve@@Vf@@Vg@@Vh@@Vi@@Vj@@V9@@Z",
         "void cdecl f(a ,b ,c ,d ,e ,f ,g ,h ,i ,j ,i )"},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, TypeNamesAreNotReversed) {
    static constexpr MsCase cases[] = {
        {"?s@@3VA@B@@A", "A::B s"},
        {"?f@@YAXVA@B@C@@@Z", "void cdecl f(A::B::C )"},
        {"?f@@YAXTA@@UB@@@Z", "void cdecl f(A ,B )"},
        // An empty qualified name has no result and drops nothing after it.
        {"?f@@YAXV@H@Z", "void cdecl f(int )"},
        // The input ends inside the name.
        {"?f@@YAXVA@", ""},
        {"?f@@YAXVA@B@", ""},
    };
    ExpectDecodings(cases);
}

TEST(MsNames, ANulEndsTheName) {
    using namespace std::string_literals;
    EXPECT_EQ(DecodeExactly("?f@@YAXXZ\0garbage"s), "void cdecl f()");
    EXPECT_EQ(DecodeExactly("?f@@YA\0XXZ"s), "");
    EXPECT_EQ(DecodeExactly("\0?f@@YAXXZ"s), "");
}

} // namespace
