// Arrays: dimensions are read before the element type and written after it.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BorlandArray, Dimensions) {
    const TypeCase cases[] = {
        {"a10$a3$c", "char[10][3]"},
        {"a0$i", "int[]"},
        {"a01$i", "int[1]"}, // one "0" right after the "a" is dropped
        {"a00$i", "int[0]"},
        {"a5$i", "int[5]"},
        {"a10", "[10]"}, // a dimension running to the end, no element type
        {"a3$a", "[3][]"},
        {"a3$xc", "const char[3]"},
        {"xa3$c", "const char[3]"},
        {"a3$pc", "char near*[3]"},
        {"pa10$i", "int[10]near*"},
        {"a2$3Foo", "Foo[2]"},
        {"a2$M3Fooi", "int Foo::*[2]"},
        {"a2$pqv$i", "int(near*)()[2]"},
        {"a2$a3$a4$i", "int[2][3][4]"},
        {"an$i", "int[n]"}, // the dimension's characters as they stand
    };
    ExpectTypes(cases);
}

TEST(BorlandArray, DimensionsFollowArgumentsThatMoveCountedNames) {
    // The element's counted name is moved within the name; the dimensions
    // before it are written unchanged.
    const TypeCase cases[] = {
        {"a12$3Fooi", "Foo[12],int"},
        {"a1$a2$M1Aqv", "(A::*)()[1][2]"},
        {"a7$Mi", "int ::*[7]"},
    };
    ExpectTypes(cases);
}

TEST(BorlandArray, AFailingElementWritesNoDimensions) {
    const NameCase cases[] = {
        {"@f$qa3$9Foo", "f(...", FunctionName},
        {"@f$qa3$xZ", "f(const ...", FunctionName},
        {"@f$qia3$Z", "f(int,...", FunctionName},
    };
    ExpectNames(cases);
}

} // namespace
