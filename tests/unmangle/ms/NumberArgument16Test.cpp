// "L" template arguments under the `ordsmith` settings: 20 characters, an
// 80-bit extended-precision number; "F" and "D" are read as in `ordsmt32`.
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Member(std::string_view scope) {
    return "?f@" + std::string(scope) + "@QAEXXZ";
}

TEST(MsNumberArguments16, LongDoubleArgumentsAreExtendedPrecision) {
    struct Case {
        std::string_view digits;
        std::string_view text;
    };
    static constexpr Case cases[] = {
        {"0000000000000008FFF3", "1"},
        {"000000000000000A000C", "-2.5"},
        {"BAAAAAAAAAAAAAAADFF3", "0.333333"},
        {"00000000000000000000", "0"},
        {"00000000000000000008", "-0"},
        // The smallest denormal: 2^-16445.
        {"10000000000000000000", "3.6452e-4951"},
        {"FFFFFFFFFFFFFFFFEFF7", "1.18973e+4932"},
        {"0000000000000008FFF7", "inf"},
        {"0000000000000008FFFF", "-inf"},
        {"000000000000000CFFF7", "nan"},
        // Every NaN is "nan", whatever its sign bit, in both programs.
        {"000000000000000CFFFF", "nan"},
        {"1000000000000008FFFF", "nan"},
        // Without its leading bit a number with an exponent is no number.
        {"0000000000000004FFF3", "nan"},
        {"00000000000000000040", "nan"},
        {"0000000000000004FFFB", "nan"},
        {"00000000000000000048", "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeExactly(Member("$A@L" + std::string(c.digits) + "@")),
                  "public: void syscall A<" + std::string(c.text) + ">::f()")
            << c.digits;
    }
}

TEST(MsNumberArguments16, OtherNumbersKeepTheirLength) {
    static constexpr MsCase cases[] = {
        {"?f@$A@F000008F3@@QAEXXZ", "public: void syscall A<1>::f()"},
        {"?f@$A@D0000000000000FF3@@QAEXXZ", "public: void syscall A<1>::f()"},
        // Sixteen characters are not enough for an "L" argument here.
        {"?f@$A@L0000000000000FF3@@QAEXXZ", ""},
        {"?f@$A@L0000000000000008FFF", ""},
    };
    ExpectDecodings(cases);
}

} // namespace
