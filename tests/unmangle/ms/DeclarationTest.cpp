// The letter after the qualified name: access, storage and kind; data,
// virtual tables, functions, calling conventions and object qualifiers.
#include "MsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Access letters come in groups of eight: "A" to "H" private, "I" to "P" protected, "Q" to "X"
// public. Within a group the first pair is plain and the third virtual, and both letters of a pair
// print the same. In "UAEXXZ", "U" is public virtual, "A" an empty object qualifier, "E" syscall,
// then come the return type, the arguments and the second list.
TEST(MsDeclarations, MemberFunctionsByAccessLetter) {
    static constexpr MsCase cases[] = {
        {"?f@A@@AAEXXZ", "private: void syscall A::f()"},
        {"?f@A@@BAEXXZ", "private: void syscall A::f()"},
        {"?f@A@@EAEXXZ", "private: virtual void syscall A::f()"},
        {"?f@A@@FAEXXZ", "private: virtual void syscall A::f()"},
        {"?f@A@@IAEXXZ", "protected: void syscall A::f()"},
        {"?f@A@@JAEXXZ", "protected: void syscall A::f()"},
        {"?f@A@@MAEXXZ", "protected: virtual void syscall A::f()"},
        {"?f@A@@NAEXXZ", "protected: virtual void syscall A::f()"},
        {"?f@A@@QAEXXZ", "public: void syscall A::f()"},
        {"?f@A@@RAEXXZ", "public: void syscall A::f()"},
        {"?f@A@@UAEXXZ", "public: virtual void syscall A::f()"},
        {"?f@A@@VAEXXZ", "public: virtual void syscall A::f()"},
    };
    ExpectDecodings(cases);
}

// These letters are followed directly by the calling convention: the "A" in "SAXXZ" is cdecl,
// while the "A" in "QAEXXZ" is an object qualifier and "E" the convention. Reading a qualifier
// here would shift everything after it by one character.
TEST(MsDeclarations, StaticFunctionsHaveNoObjectQualifier) {
    static constexpr MsCase cases[] = {
        {"?f@A@@CAXXZ", "private: static void cdecl A::f()"},
        {"?f@A@@DAXXZ", "private: static void cdecl A::f()"},
        {"?f@A@@KAXXZ", "protected: static void cdecl A::f()"},
        {"?f@A@@LAXXZ", "protected: static void cdecl A::f()"},
        {"?f@A@@SAXXZ", "public: static void cdecl A::f()"},
        {"?f@A@@TAXXZ", "public: static void cdecl A::f()"},
        {"?f@@YAXXZ", "void cdecl f()"},
        // "Z" puts "far " before the name.
        {"?f@@ZAHH@Z", "int cdecl far f(int )"},
        {"?f@A@@ZAXXZ", "void cdecl far A::f()"},
    };
    ExpectDecodings(cases);
}

// The text after the letter is well formed for a member function, so the empty result must come
// from the letter itself. The rows include the fourth pair of each access group, such as "G" and
// "H".
TEST(MsDeclarations, LettersWithoutADeclaration) {
    for (const char letter : std::string_view("4589GHOPWXabz@!")) {
        EXPECT_EQ(DecodeExactly("?f@A@@" + std::string(1, letter) + "AEXXZ"), "")
            << "letter " << letter;
    }
    // The literal is split because a hex escape takes all hex digits that follow, and "A" and "E"
    // are hex digits. The byte is negative where char is signed.
    EXPECT_EQ(DecodeExactly("?f@A@@\x81"
                            "AEXXZ"),
              "");
}

// The deferred letter still decides how the rest is read: after "$", "Q" takes its object
// qualifier "A" and then "E" for syscall. What gets lost is the printed prefix, "public: " there
// and "public: static " for "_S". The two characters may be repeated and mixed, but a letter must
// follow in the end.
TEST(MsDeclarations, DollarAndUnderscoreDeferToTheNextLetterWithoutPrefix) {
    static constexpr MsCase cases[] = {
        {"?f@@$YAXXZ", "void cdecl f()"},
        {"?f@A@@$QAEXXZ", "void syscall A::f()"},
        {"?f@A@@_SAXXZ", "void cdecl A::f()"},
        {"?x@A@@$_$2HA", "int A::x"},
        {"?f@@$", ""},
        {"?f@@_$_", ""},
    };
    ExpectDecodings(cases);
}

// The storage modifier stands last in the name but is printed first. In "3PBDB" the first "B"
// belongs to the pointer and gives "char const *", the last one is the storage modifier and gives
// the leading "const ".
TEST(MsDeclarations, DataWithTheStorageModifierFirst) {
    static constexpr MsCase cases[] = {
        {"?x@@0HA", "private: static int x"},
        {"?x@@1HA", "protected: static int x"},
        {"?x@A@@2HA", "public: static int A::x"},
        {"?x@@3HA", "int x"},
        {"?x@@3HB", "const int x"},
        {"?x@@3HE", "far int x"},
        {"?x@@3HD", "const volatile int x"},
        {"?p@@3PADA", "char *p"},
        {"?p@@3PBDB", "const char const *p"},
        {"?x@@4HA", ""},
        {"?x@@5HA", ""},
        // A based pointer without a class.
        {"?x@@3PMHA", ""},
        // A storage modifier without result, or none at all.
        {"?x@@3HM", ""},
        {"?x@@3H", ""},
        {"?x@@3", ""},
        {"?x@@3QA", ""},
    };
    ExpectDecodings(cases);
}

// After "6" or "7" comes a modifier, then a list of names that is read but not printed. The input
// may end between two names of that list, as in "6BA@", but not inside one, as in "6BA@C". The
// digit in "6B5@" refers to no remembered name, since "B" alone came before it.
TEST(MsDeclarations, VirtualTables) {
    static constexpr MsCase cases[] = {
        {"??_7A@@6B@", "const A::vftable"},
        {"??_7B@@6BA@C@@", "const B::vftable"},
        {"??_8A@@7B@", "const A::vbtable"},
        {"??_7A@@6A@", "A::vftable"},
        // The list after the name ends with the input: it is dropped.
        {"??_7B@@6B", "const B::vftable"},
        {"??_7B@@6BA@", "const B::vftable"},
        {"??_7B@@6B$A@TH@", "const B::vftable"},
        // A fragment of the list without result ends the decoding.
        {"??_7B@@6B5@", ""},
        {"??_7B@@6BA", ""},
        {"??_7B@@6BA@C", ""},
        // The modifier decides whether there is a declaration.
        {"??_7A@@6M@", ""},
        {"??_7A@@6", ""},
    };
    ExpectDecodings(cases);
}

// Conventions come in pairs too, the second letter adding "saveregs". Free functions are used
// because "Y" has no object qualifier, so the letter under test stands right after it.
TEST(MsDeclarations, CallingConventions) {
    static constexpr MsCase cases[] = {
        {"?f@@YAXXZ", "void cdecl f()"},
        {"?f@@YBXXZ", "void cdecl saveregs f()"},
        {"?f@@YCXXZ", "void pascal f()"},
        {"?f@@YDXXZ", "void pascal saveregs f()"},
        {"?f@@YEXXZ", "void syscall f()"},
        {"?f@@YFXXZ", "void syscall saveregs f()"},
        {"?f@@YGXXZ", "void stdcall f()"},
        {"?f@@YHXXZ", "void stdcall saveregs f()"},
        {"?f@@YIXXZ", "void fastcall f()"},
        {"?f@@YJXXZ", "void fastcall saveregs f()"},
        {"?f@@YKXXZ", "void interrupt f()"},
        {"?f@@YLXXZ", "void interrupt saveregs f()"},
        // "M" to "P" have no convention, nor has anything outside "A" to "P".
        {"?f@@YMXXZ", ""},
        {"?f@@YNXXZ", ""},
        {"?f@@YOXXZ", ""},
        {"?f@@YPXXZ", ""},
        {"?f@@YQXXZ", ""},
        {"?f@@YaXXZ", ""},
        {"?f@@Y@XXZ", ""},
        {"?f@@Y", ""},
    };
    ExpectDecodings(cases);
}

// The qualifier is read before the calling convention but printed after the arguments. In
// "QQB@@EXXZ" the first "Q" is the access letter, the second a qualifier that takes the class "B",
// and "E" is the convention. A qualifier without result must still consume its characters, or "E"
// would not be read as the convention.
TEST(MsDeclarations, ObjectQualifiers) {
    static constexpr MsCase cases[] = {
        {"?f@A@@UBEPADH@Z", "public: virtual char *syscall A::f(int )const "},
        {"?f@A@@QBEHXZ", "public: int syscall A::f()const "},
        {"?f@A@@QCEHXZ", "public: int syscall A::f()volatile "},
        {"?f@A@@QDEHXZ", "public: int syscall A::f()const volatile "},
        {"?f@A@@QEEXXZ", "public: void syscall A::f()far "},
        {"?f@A@@QFEXXZ", "public: void syscall A::f()far const "},
        {"?f@A@@QQB@@EXXZ", "public: void syscall A::f()B::"},
        // An object qualifier without result is left out.
        {"?f@A@@QMEXXZ", "public: void syscall A::f()"},
        {"?f@A@@QaEXXZ", "public: void syscall A::f()"},
        {"?f@A@@QQ@EXXZ", "public: void syscall A::f()"},
        // A pointer-to-function qualifier is read like any other modifier.
        {"?f@A@@Q6AXXZEXXZ", "public: void syscall A::f()void cdecl (*)()"},
    };
    ExpectDecodings(cases);
}

// An empty return type and one without result must stay apart: "@" prints nothing and decoding
// goes on, while "a" ends it. In "?BH" the "?" introduces a modifier, which is printed after the
// type: "int const".
TEST(MsDeclarations, ReturnTypes) {
    static constexpr MsCase cases[] = {
        {"?f@@YA?AVA@@XZ", "A cdecl f()"},
        {"?f@@YA?BHXZ", "int const cdecl f()"},
        {"?f@@YAPADXZ", "char *cdecl f()"},
        {"?f@@YAPBDXZ", "char const *cdecl f()"},
        {"?f@@YAAAHXZ", "int &cdecl f()"},
        // "@" stands for no return type, as for constructors.
        {"?f@@YA@XZ", "cdecl f()"},
        // A return type without result.
        {"?f@@YAaXZ", ""},
        {"?f@@YA", ""},
    };
    ExpectDecodings(cases);
}

// In "YAXXH@" the first "X" is the return type, the second the argument list, and "H@" the second
// list. A missing or unreadable second list leaves the result intact, though nesting inside it
// still counts towards the nesting bound.
TEST(MsDeclarations, TheSecondArgumentListIsReadAndDropped) {
    static constexpr MsCase cases[] = {
        {"?f@@YAHX", "int cdecl f()"},
        {"?f@@YAXXZ", "void cdecl f()"},
        {"?f@@YAXXH@", "void cdecl f()"},
        {"?f@@YAXXaaa", "void cdecl f()"},
        // What follows a complete declaration is not read.
        {"?f@@YAXXZ@", "void cdecl f()"},
        {"?f@@YAXXZ!garbage", "void cdecl f()"},
    };
    ExpectDecodings(cases);
}

} // namespace
