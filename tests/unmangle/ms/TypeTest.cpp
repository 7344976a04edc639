// Types and modifiers, each read as the only argument of "?f@@YAX...@Z".
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks how single type codes decode by placing each one in the argument list of a global
// function and comparing the whole decoded text. A row pairs a code with the text expected for it,
// and ExpectTypes wraps both halves before it calls the decoder. Codes whose text depends on a
// variable's name, or that must stop at the true end of the input, are given as complete names
// through DecodeExactly or ExpectDecodings instead.
struct TypeCase {
    std::string_view code;
    std::string_view text; // "" when the type has no result
};

// The row's text is placed between the brackets unchanged, with its trailing space: {"C", "signed
// char "} expects "void cdecl f(signed char )". A code may hold several arguments, with the "
// ,"-style joins written out in the row.
void ExpectTypes(std::span<const TypeCase> cases) {
    for (const TypeCase& c : cases) {
        // The "@Z" that closes the argument list directly follows the code, so a code that is too
        // short reads on into it. After "PA", the decoder finds "@" where the pointed-to type
        // would begin.
        const std::string name = "?f@@YAX" + std::string(c.code) + "@Z";
        // An empty text stands for a failed decoding of the whole name, not for an empty argument
        // list. A row therefore cannot describe a type that prints nothing inside a name that
        // still decodes.
        const std::string expected =
            c.text.empty() ? std::string() : "void cdecl f(" + std::string(c.text) + ")";
        EXPECT_EQ(DecodeExactly(name), expected) << "type: " << c.code;
    }
}

// Each type's text brings its own trailing space, and the comma is put after that space, which
// gives "int ,void " for "HX". That row also shows "X" as an ordinary void when it comes after
// another argument.
TEST(MsTypes, BasicTypes) {
    static constexpr TypeCase cases[] = {
        {"C", "signed char "},
        {"D", "char "},
        {"E", "unsigned char "},
        {"F", "short "},
        {"G", "unsigned short "},
        {"H", "int "},
        {"I", "unsigned "},
        {"J", "long "},
        {"K", "unsigned long "},
        {"L", "__segment "},
        {"M", "float "},
        {"N", "double "},
        {"O", "long double "},
        {"HX", "int ,void "},
        {"OMNL", "long double ,float ,double ,__segment "},
    };
    ExpectTypes(cases);
}

// One bad letter loses the whole name: "Ha" starts with a good int, yet nothing of it is kept.
// "\xC8" is a byte outside ASCII, which is negative where char is signed.
TEST(MsTypes, LettersWithoutAType) {
    static constexpr TypeCase cases[] = {
        {"a", ""}, {"!", ""}, {"\xC8", ""}, {"[", ""}, {"Ha", ""},
    };
    ExpectTypes(cases);
}

// The first letter qualifies the pointer itself and the second what it points to, while the text
// is built from the inside out. For "PBQAD", "QAD" gives "char *const ", then "B" adds "const "
// and "P" adds "*", so the result is "char *const const *".
TEST(MsTypes, Pointers) {
    static constexpr TypeCase cases[] = {
        {"PAD", "char *"},
        {"QAD", "char *const "},
        {"RAH", "int *volatile "},
        {"SAH", "int *const volatile "},
        {"PBD", "char const *"},
        {"PAPAD", "char **"},
        {"PBQAD", "char *const const *"},
        {"PAX", "void *"},
        // The pointed-to type has no result, or the input ends.
        {"PAa", ""},
        {"PA", ""},
        {"P", ""},
    };
    ExpectTypes(cases);
}

// The codes run from "A" to "Z" and then "0" to "5", in groups of four: plain, const, volatile,
// const volatile. From "Q" on the groups repeat with a class name read before the type. Counting
// "A" as 0, "V" is 21: 5 past "Q", so it is in the second group (far) at position 1 (const), and
// "PVA@@H" gives "int A::far const *".
TEST(MsTypes, ModifiersOfEveryCode) {
    static constexpr TypeCase cases[] = {
        {"PAH", "int *"},
        {"PBH", "int const *"},
        {"PCH", "int volatile *"},
        {"PDH", "int const volatile *"},
        {"PEH", "int far *"},
        {"PFH", "int far const *"},
        {"PGH", "int far volatile *"},
        {"PHH", "int far const volatile *"},
        {"PIH", "int huge *"},
        {"PJH", "int huge const *"},
        {"PKH", "int huge volatile *"},
        {"PLH", "int huge const volatile *"},
        // Based modifiers without a class have no result.
        {"PMH", ""},
        {"PNH", ""},
        {"POH", ""},
        {"PPH", ""},
        {"PQA@@H", "int A::*"},
        {"PRA@@H", "int A::const *"},
        {"PSA@@H", "int A::volatile *"},
        {"PTA@@H", "int A::const volatile *"},
        {"PUA@@H", "int A::far *"},
        {"PVA@@H", "int A::far const *"},
        {"PWA@@H", "int A::far volatile *"},
        {"PXA@@H", "int A::far const volatile *"},
        {"PYA@@H", "int A::huge *"},
        {"PZA@@H", "int A::huge const *"},
        {"P0A@@H", "int A::huge volatile *"},
        {"P1A@@H", "int A::huge const volatile *"},
        {"P2A@@H", "int A::based *"},
        {"P3A@@H", "int A::based const *"},
        {"P4A@@H", "int A::based volatile *"},
        {"P5A@@H", "int A::based const volatile *"},
        // Letters that are no modifier.
        {"PaH", ""},
        {"P@H", ""},
    };
    ExpectTypes(cases);
}

// The parts of a class print in the order they are written, so "A@B@@" is "A::B". The digit in
// "PQ0@H" picks the first remembered name, which is the function's own "f". In "PQA@" the "@"
// added by ExpectTypes closes the class, which leaves "Z" where the member's type would begin.
TEST(MsTypes, ClassesOfMembers) {
    static constexpr TypeCase cases[] = {
        {"PQA@B@@H", "int A::B::*"},
        {"PQ0@H", "int f::*"},
        {"PQ$T@TH@@H", "int T<int >::*"},
        // An empty class; a class without a type after it.
        {"PQ@H", ""},
        {"PQA@", ""},
    };
    ExpectTypes(cases);
    // An unresolvable digit in the class ends the decoding.
    EXPECT_EQ(DecodeExactly("?f@@YAXPQ5@H@Z"), "");
    // In a variable the name follows the "*" without a space. The last "A" is the variable's own
    // modifier and adds no text.
    EXPECT_EQ(DecodeExactly("?a@@3PQA@@HA"), "int A::*a");
}

// "A" is a plain reference and "B" a volatile one; the modifier and the type after it are read as
// for a pointer. A based modifier without a class therefore fails here too, as "AMH" shows.
TEST(MsTypes, References) {
    static constexpr TypeCase cases[] = {
        {"ABVA@@", "A const &"},
        {"AAH", "int &"},
        {"BAH", "int &volatile "},
        {"AEH", "int far &"},
        {"AAPAD", "char *&"},
        {"AMH", ""},
        {"AA", ""},
    };
    ExpectTypes(cases);
}

// The letter skipped after "W" may even be "@": in "W@E@@" it does not end a name, and the name
// starts at "E".
TEST(MsTypes, NamedTypesPrintWithoutKeyword) {
    static constexpr TypeCase cases[] = {
        {"TA@@", "A "},
        {"UA@@", "A "},
        {"VA@@", "A "},
        {"VA@B@@", "A::B "},
        // "W" has one more letter, which is skipped whatever it is.
        {"W4E@@", "E "},
        {"WxE@@", "E "},
        {"W@E@@", "E "},
    };
    ExpectTypes(cases);
}

// "?" puts a modifier on a type passed by value, and its text comes after the type. "M" needs a
// base that is not there, so it fails just as it does behind "P".
TEST(MsTypes, ModifiersBeforeAType) {
    static constexpr TypeCase cases[] = {
        {"?BH", "int const "},
        {"?AH", "int "},
        {"?EH", "int far "},
        {"?MH", ""},
    };
    ExpectTypes(cases);
    // The const comes from the "?B" in the type; the closing "A" of the variable adds nothing.
    EXPECT_EQ(DecodeExactly("?x@@3?BHA"), "int const x");
}

// After "Y" come the number of dimensions, each dimension and then the element type. A single
// digit stands for one more than itself, and letters are hexadecimal digits from "A" as 0, ended
// by "@". So "Y1BA@CA@H" has two dimensions, 0x10 and 0x20, and prints "int [16][32]". A number
// without digits is 0: "Y@H" has no dimensions at all, and "Y1@@H" has two of size 0.
TEST(MsTypes, Arrays) {
    static constexpr TypeCase cases[] = {
        {"PAY02H", "int *[3]"},
        {"PEY02H", "int (far *)[3]"},
        {"Y01H", "int [2]"},
        {"Y1BA@CA@H", "int [16][32]"},
        {"Y@H", "int "},
        {"Y1@@H", "int [0][0]"},
        {"Y01", ""},
    };
    ExpectTypes(cases);
    // A variable's name goes between the pointer and the dimensions. Brackets appear only when the
    // pointer carries text of its own, such as the "const" in "(*const x)[3]"; a plain one prints
    // "*v[3]". The cut-off names are written whole because ExpectTypes would add "@Z" behind them.
    static constexpr MsCase data[] = {
        {"?v@@3PAY02HA", "int *v[3]"},
        {"?x@@3Y123HA", "int x[3][4]"},
        {"?x@@3QAY02HA", "int (*const x)[3]"},
        // The input ends before the dimensions are all read.
        {"?x@@3Y1", ""},
        {"?x@@3Y2", ""},
        {"?f@@YAXY1", ""},
    };
    ExpectDecodings(data);
}

// The digit after the pointer letter selects the kind: "6" and "7" are plain functions, "8" and
// "9" read a class first. Then come the calling convention, the return type and the arguments. "@"
// as the return type prints none, as in "cdecl (*)()". Qualifiers of the pointer itself go after
// the argument list, so "Q6AXXZ" ends in "()const ". A returned function pointer is printed whole
// in front of the outer one.
TEST(MsTypes, PointersToFunctions) {
    static constexpr TypeCase cases[] = {
        {"P6AXXZ", "void cdecl (*)()"},
        {"P7AXXZ", "void cdecl (far *)()"},
        {"P8A@@AXXZ", "void cdecl (A::*)()"},
        {"P9A@B@@EXXZ", "void syscall (A::B::*)()"},
        {"P6AHHPAD@Z", "int cdecl (*)(int ,char *)"},
        {"P6A@XZ", "cdecl (*)()"},
        {"Q6AXXZ", "void cdecl (*)()const "},
        {"P6AP6AXXZXZ", "void cdecl (*)()cdecl (*)()"},
        // No calling convention, no class.
        {"P6MXXZ", ""},
        {"P8@AXXZ", ""},
        {"P6A", ""},
    };
    ExpectTypes(cases);
    // Unlike with arrays, the variable's name comes after the complete type, behind the argument
    // list and not next to the "*".
    EXPECT_EQ(DecodeExactly("?x@@3P6AHH@ZA"), "int cdecl (*)(int )x");
}

} // namespace
