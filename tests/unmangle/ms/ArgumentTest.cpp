// Argument lists, the list of remembered argument types and the digits that
// refer to it.
#include "MsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MsArguments, Lists) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXXZ", "void cdecl f()"},
        {"?f@@YAXZ", "void cdecl f(...)"},
        {"?f@@YAXHZ", "void cdecl f(int ,...)"},
        {"?f@@YAXHD@Z", "void cdecl f(int ,char )"},
        {"?f@@YAXHXZ", "void cdecl f(int ,void ,...)"},
        // "@" before any argument: there is no list.
        {"?f@@YAX@", ""},
        {"?f@@YAX@Z", ""},
        // The input ends inside the list.
        {"?f@@YAXH", ""},
        {"?f@@YAX", ""},
    };
    ExpectDecodings(cases);
}

TEST(MsArguments, AnArgumentWithoutResultDropsTheOnesBeforeIt) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXHaH@Z", "void cdecl f(int )"},
        {"?f@@YAXHDaJK@Z", "void cdecl f(long ,unsigned long )"},
        {"?f@@YAXaH@Z", "void cdecl f(int )"},
        // Nothing after it: the list has no result.
        {"?f@@YAXHa@Z", ""},
        {"?f@@YAXHaZ", ""},
        // A back-reference that does not resolve is such an argument.
        {"?f@@YAXH1D@Z", "void cdecl f(char )"},
    };
    ExpectDecodings(cases);
}

TEST(MsArguments, DigitsReferToRememberedTypes) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXHPAD0@Z", "void cdecl f(int ,char *,int )"},
        {"?f@@YAXPBD0@Z", "void cdecl f(char const *,char const *)"},
        {"?f@@YAXHPAD1@Z", "void cdecl f(int ,char *,char *)"},
        {"?f@@YAX0@Z", ""},
        {"?f@@YAXH1@Z", ""},
        // Only texts longer than one character are remembered.
        {"?@@YAXV0@0H@Z", "void cdecl (int )"},
        {"?@@YAXV0@H0@Z", "void cdecl ( ,int ,int )"},
    };
    ExpectDecodings(cases);
}

TEST(MsArguments, OnlyTenTypesAreRemembered) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXHHHHHHHHHHPAD9@Z",
         "void cdecl f(int ,int ,int ,int ,int ,int ,int ,int ,int ,int ,char *,int )"},
        {"?f@@YAXCDEFGHIJKPAD9@Z",
         "void cdecl f(signed char ,char ,unsigned char ,short ,unsigned short ,int ,unsigned "
         ",long ,unsigned long ,char *,char *)"},
    };
    ExpectDecodings(cases);
}

TEST(MsArguments, TypesAreRememberedWhenTheirReadingEnds) {
    static constexpr MsCase cases[] = {
        // The arguments of a pointer to function come before the pointer.
        {"?f@@YAXP6AXH@Z0@Z", "void cdecl f(void cdecl (*)(int ),int )"},
        {"?f@@YAXP6AXH@Z1@Z", "void cdecl f(void cdecl (*)(int ),void cdecl (*)(int ))"},
        {"?f@@YAXVB@@P6AXVA@@@Z1@Z", "void cdecl f(B ,void cdecl (*)(A ),A )"},
        // Template type arguments are remembered in the template's own list.
        {"?f@@YAXV$A@TH@@0@Z", "void cdecl f(A<int > ,A<int > )"},
    };
    ExpectDecodings(cases);
}

TEST(MsArguments, ReturnTypesAreReadBeforeAndAfterTheArguments) {
    static constexpr MsCase cases[] = {
        // The return type's class is remembered before the arguments...
        {"?f@@YAVA@@V1@@Z", "A cdecl f(A )"},
        {"?f@@YAVA@@V2@@Z", ""},
        // ...and, inside a pointer to function, once more after them.
        {"?f@@YAXP6AVA@@XZV2@@Z", "void cdecl f(A cdecl (*)(),A )"},
        // A back-reference in a return type resolves on the second reading.
        {"?f@@YAP6AX0@ZH@Z", "void cdecl (*)(int )cdecl f(int )"},
    };
    ExpectDecodings(cases);
}

} // namespace
