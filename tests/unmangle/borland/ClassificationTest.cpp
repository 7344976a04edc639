// Classification of names into kinds, the entry's flags and buffers.
#include "BorlandTestSupport.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// One example or more of the main name forms. In "@Foo@bar$qxupcr3Foo", "x" is const, "up" a huge
// pointer and "c" char, then "r" is a reference and "3Foo" a name of three characters. "t1"
// repeats the first parameter, so "it1t1" gives three ints. An "e" in the middle writes "..." and
// the list goes on after it.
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

// NotDecoded does not imply an unchanged text: a template name alone is still written out in
// readable form, while the other names here are copied as they stand.
TEST(BorlandClassification, NamesThatAreNotDecoded) {
    const NameCase cases[] = {
        {"", "", NotDecoded},
        {"@", "@", NotDecoded},
        {"foo$qv", "foo$qv", NotDecoded},
        {"?f@@YAXXZ", "?f@@YAXXZ", NotDecoded},
        {"@$qv", "@$qv", NotDecoded}, // "$" first, neither "$b", "$o" nor "$vc1$"
        {"@$vc2$1$2$3$", "@$vc2$1$2$3$", NotDecoded},
        {"@$vc1", "@$vc1", NotDecoded},
        {"@$b", "@$b", NotDecoded}, // too short to hold a separator after "$b"
        {"@$oi", "@$oi", NotDecoded},
        {"@FOO", "@FOO", NotDecoded},     // copied as given, not folded
        {"@%T$ti", "T<int>", NotDecoded}, // a template name alone, running to the end
        {"@%vector$ti%", "vector<int>", NotDecoded},
        {"@%%", "...", NotDecoded}, // a template name alone that cannot be written
    };
    ExpectNames(cases);
}

// The kind follows from the separators and the start of the member text. A "$" inside a template
// name is passed over when that name comes first, but after a scope it ends the member, which is
// why "@Foo@%max$ti%$qii" gives "Foo::%max" without parameters. In "t11%vector$ti%" the count 11
// covers the nested template name with both of its "%" signs.
TEST(BorlandClassification, KindsBySeparatorsAndMemberText) {
    const NameCase cases[] = {
        {"@foo$", "foo", FunctionName},
        {"@Foo@bar$qv", "Foo::bar()", FunctionName},
        {"@a@b@c@d$qv", "a::b::c::d()", FunctionName},
        {"@Foo@2bar$qv", "Foo::bar()", FunctionName}, // digits before the member are passed over
        {"@Foo@bar@", "Foo::bar::", PlainName},
        {"@A@$b", "A::$b", PlainName},
        {"@A@$b$qv", "A::$b$qv", PlainName}, // the search for "$" starts at the fourth character
        {"@$badd$qii", "operator +(int,int)", OperatorName},
        {"@$oi$qv", "operator int()", ConversionName},
        {"@A@$x$qv", "A:: const", FunctionName}, // empty member text, "x" read as const
        {"@%max$ti%$qii", "%max$ti%(int,int)", FunctionName},
        {"@Foo@%max$ti%$qii", "Foo::%max", FunctionName},
        {"@%T$t11%vector$ti%%@f$qv", "T<vector<int>>::f()", FunctionName},
        {"@%T$ti%x@f$qv", "T<int>::f()", FunctionName},
        {"@%T$ti%@%U$tc%@f$qv", "T<int>::U<char>::f()", FunctionName},
        {"@%T$i3Foo$1%@f$qv", "T<1>::f()", FunctionName},
    };
    ExpectNames(cases);
}

// Folding depends on the letters alone: the digit in "@F1@$BADD$QV" does not prevent it, whereas
// the small letters of "@Foo$QV" do, and then the capital "Q" starts no parameter list.
TEST(BorlandClassification, CaseFolding) {
    const NameCase cases[] = {
        {"@FOO$QV", "foo()", FunctionName},
        {"@Foo$QV", "Foo", FunctionName}, // one small letter: no folding, "$Q" is no list
        {"@FOO@BAR$QPXC", "foo::bar(const char near*)", FunctionName},
        {"@FOO@$BCTR$QV", "foo::foo()", ConstructorName},
        {"@F1@$BADD$QV", "f1::operator +()", OperatorName},
    };
    ExpectNames(cases);
    // Only the first 62 characters count: small letters after them do not
    // stop the folding.
    const std::string name = "@FOO$Q" + std::string(56, 'I') + "abc";
    // "@FOO$Q" has 6 characters and the 56 "I" bring it to 62, so "abc" adds no parameters either.
    // One int stands here and the loop adds the other 55.
    std::string expected = "foo(int";
    for (int i = 1; i < 56; ++i)
        expected += ",int";
    EXPECT_EQ(Decode(name).text, expected + ")");
}

// The class's own name is the last part of the scope and is written again as the member, template
// arguments included. The kind comes from the "$bctr" or "$bdtr" code, so it is reported even
// where the missing scope leaves "..." for the name.
TEST(BorlandClassification, ConstructorsAndDestructors) {
    const NameCase cases[] = {
        {"@Foo@$bctr$qv", "Foo::Foo()", ConstructorName},
        {"@ns@Foo@$bctr$qv", "ns::Foo::Foo()", ConstructorName},
        {"@ns@Foo@$bdtr$qv", "ns::Foo::~Foo()", DestructorName},
        {"@%vector$ti%@$bctr$qv", "vector<int>::vector<int>()", ConstructorName},
        {"@ns@%T$ti%@$bdtr$qv", "ns::T<int>::~T<int>()", DestructorName},
        // A "::" inside template arguments does not end the class's own name.
        {"@%vector$t6ns@Foo%@$bctr$qv", "vector<ns::Foo>::vector<ns::Foo>()", ConstructorName},
        {"@ns@%T$t6ns@Foo%@$bdtr$qv", "ns::T<ns::Foo>::~T<ns::Foo>()", DestructorName},
        // Without a scope the class is unknown.
        {"@$bctr$qv", "...", ConstructorName},
        {"@$bdtr$qv", "~...", DestructorName},
        {"@$bctr", "@$bctr", NotDecoded},
    };
    ExpectNames(cases);
}

// Ordinary members, operators and data lose their scope, but a constructor or destructor takes its
// name from it and so keeps the whole of it: "ns::Foo()", and "~ns::Foo()" with the tilde in
// front.
TEST(BorlandClassification, WithoutScopeFlag) {
    const NameCase cases[] = {
        {"@ns@Foo@$bctr$qv", "ns::Foo()", ConstructorName},
        {"@ns@Foo@$bdtr$qv", "~ns::Foo()", DestructorName},
        {"@ns@Foo@bar$qi", "bar(int)", FunctionName},
        {"@Foo@$badd$qi", "operator +(int)", OperatorName},
        {"@Foo@count", "count", PlainName},
        {"@%T$ii%@f$qv", "f()", FunctionName}, // the scope that would fail is not written
        {"@foo$qv", "foo()", FunctionName},
    };
    ExpectNames(cases, WithSignature | WithoutScope);
}

// Parameters and trailing qualifiers are both left out, so the unreadable "Z" in "@Foo@bar$xwqZ"
// leaves no "..." behind. The target type of a conversion and the numbers of a thunk belong to the
// name and stay.
TEST(BorlandClassification, WithoutSignatureFlag) {
    const NameCase plain[] = {
        {"@ns@Foo@bar$qi", "ns::Foo::bar", FunctionName},
        {"@Foo@bar$xwqZ", "Foo::bar", FunctionName},
        {"@Foo@$bctr$qv", "Foo::Foo", ConstructorName},
        {"@Foo@$opc$qv", "Foo::operator char near*", ConversionName},
        {"@$vc1$1$2$3$", "__vc1$thunk__[1,2,3]", ThunkName},
    };
    ExpectNames(plain, 0);
    // Neither flag for the signature nor a scope: the shortest form of a name.
    const NameCase bare[] = {
        {"@ns@Foo@bar$qi", "bar", FunctionName},
        {"@ns@Foo@$bdtr$qv", "~ns::Foo", DestructorName},
    };
    ExpectNames(bare, WithoutScope);
}

// The qualifiers stand before the "q" in the name but after the parameter list in the text. Their
// order and repetition do not matter: "wx" and "xwx" both give "const volatile".
TEST(BorlandClassification, SignatureQualifiers) {
    const NameCase cases[] = {
        {"@Foo@bar$wxqv", "Foo::bar() const volatile", FunctionName},
        {"@Foo@bar$xwxqi", "Foo::bar(int) const volatile", FunctionName},
        {"@Foo@bar$wqv", "Foo::bar() volatile", FunctionName},
        {"@Foo@bar$x", "Foo::bar const", FunctionName},
        {"@Foo@bar$xi", "Foo::bar const", FunctionName}, // no "q": no parameter list
        {"@Foo@bar$xqZ", "Foo::bar(...", FunctionName},  // a failing list drops the qualifiers
    };
    ExpectNames(cases);
}

// Three fields are written between the brackets, and a missing one leaves its comma: "@$vc1$12"
// gives "[12,,]". Text after the third field, such as "qv", adds no parameter list.
TEST(BorlandClassification, Thunks) {
    const NameCase cases[] = {
        {"@$vc1$12$3$4$", "__vc1$thunk__[12,3,4]", ThunkName},
        {"@$vc1$1$2$3", "__vc1$thunk__[1,2,3]", ThunkName},
        {"@$vc1$1$2", "__vc1$thunk__[1,2,]", ThunkName},
        {"@$vc1$12", "__vc1$thunk__[12,,]", ThunkName},
        {"@$vc1$", "__vc1$thunk__[,,]", ThunkName},
        {"@$vc1$$$$qv", "__vc1$thunk__[,,]", ThunkName},
        // The signature is read from the first field on.
        {"@$vc1$x$2$3$", "__vc1$thunk__[x,2,3] const", ThunkName},
    };
    ExpectNames(cases);
}

TEST(BorlandClassification, OnlyTheFirst62CharactersAreSeen) {
    // 62 characters: "@foo$q" and 56 parameters; the 57th is not seen.
    const std::string name = "@foo$q" + std::string(56, 'i') + "c";
    std::string expected = "foo(";
    for (int i = 0; i < 56; ++i)
        expected += i == 0 ? "int" : ",int";
    EXPECT_EQ(Decode(name).text, expected + ")");
    // A separator past the 62nd character is not seen: the name is copied whole.
    const std::string longScope = "@" + std::string(61, 'a') + "@b$qv";
    // The "@" and 61 letters fill the 62 characters, so the second "@" is the 63rd. The limit
    // holds for decoding and not for copying: the text must have all 67 characters.
    const Decoded copied = Decode(longScope);
    EXPECT_EQ(copied.kind, NotDecoded);
    EXPECT_EQ(copied.text, longScope);
}

// The kind must come back even when there is nowhere to write the text, either because the buffer
// is null or because its size is 0. A null name is NotDecoded and leaves a real buffer as it was.
TEST(BorlandClassification, NoNameAndNoBuffer) {
    std::array<char, 8> buffer{};
    buffer.fill('X');
    EXPECT_EQ(DecodeBorlandName(nullptr, buffer.data(), 8, WithSignature), NotDecoded);
    EXPECT_EQ(std::string(buffer.data(), 8), "XXXXXXXX") << "the buffer is not touched";

    // The empty texts are placeholders; the loop compares kinds alone.
    const NameCase cases[] = {
        {"@foo$qv", "", FunctionName},         {"@Foo@$bzzz$qi", "", OperatorName},
        {"@%vector$ti%", "", NotDecoded},      {"_main", "", NotDecoded},
        {"@$vc1$1$2$3$", "", ThunkName},       {"@Foo@count", "", PlainName},
        {"@Foo@$bdtr$qv", "", DestructorName},
    };
    for (const NameCase& c : cases) {
        std::string name = c.name;
        // A null buffer is passed with a size of 512, so the pointer itself has to be checked and
        // not just the size.
        EXPECT_EQ(DecodeBorlandName(name.data(), nullptr, 512, WithSignature), c.kind) << c.name;
        EXPECT_EQ(DecodeBorlandName(name.data(), buffer.data(), 0, WithSignature), c.kind)
            << c.name;
    }
    EXPECT_EQ(std::string(buffer.data(), 8), "XXXXXXXX") << "a buffer of no characters";
}

// One character of the size goes to the closing NUL: "foo(int)" has 8 characters and fits in 9,
// while a size of 5 leaves "foo(". The cut applies to decoded and copied names alike and does not
// change the kind.
TEST(BorlandClassification, TextIsCutToTheBuffer) {
    struct Case {
        const char* name;
        unsigned size;
        const char* text;
        int kind;
    } cases[] = {
        {"@foo$qi", 1, "", FunctionName},
        {"@foo$qi", 5, "foo(", FunctionName},
        {"@foo$qi", 9, "foo(int)", FunctionName},
        {"@Foo@$bzzz$qi", 8, "Foo::op", OperatorName},
        {"@foo", 3, "@f", NotDecoded},
        {"_main", 3, "_m", NotDecoded},
        {"_main", 1, "", NotDecoded},
        {"@%vector$ti%", 7, "vector", NotDecoded},
    };
    for (const Case& c : cases) {
        // Decode also checks the guard bytes, so a cut text that ran past its small buffer would
        // fail here.
        const Decoded decoded = Decode(c.name, WithSignature, c.size);
        EXPECT_EQ(decoded.text, c.text) << c.name << " in " << c.size;
        EXPECT_EQ(decoded.kind, c.kind) << c.name << " in " << c.size;
    }
}

// The rest of the buffer must be zeroed, not just ended by one NUL. Decode cannot show this, since
// it reads up to the first NUL, so the test fills and inspects a buffer of its own.
TEST(BorlandClassification, BufferIsClearedBehindTheText) {
    std::array<char, 32> buffer{};
    buffer.fill('X');
    std::string name = "@foo$qv";
    ASSERT_EQ(DecodeBorlandName(name.data(), buffer.data(), 32, WithSignature), FunctionName);
    EXPECT_EQ(std::string(buffer.data()), "foo()");
    // "foo()" takes indexes 0 to 4, so 5 to 31 must be zero.
    for (std::size_t i = 5; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '\0') << "character " << i;
}

// This entry returns an empty string for a name of kind NotDecoded, even for "@%vector$ti%", where
// DecodeBorlandName does write a text. A name that has a kind but fails in part keeps its "...".
TEST(BorlandClassification, ExportEntryView) {
    const struct {
        // A std::string and not a pointer, because one case holds a NUL inside: 7 characters, the
        // NUL and 3 more make the length 11.
        std::string name;
        std::string text;
    } cases[] = {
        {"@foo$qv", "foo()"},
        {"@Foo@$bzzz$qi", "Foo::operator ..."},
        {"@foo", ""},
        {"_main", ""},
        {"@%vector$ti%", ""},
        {"@$bctr$qv", "..."},
        {std::string("@foo$qv\0$qi", 11), "foo()"}, // the name ends at its first NUL
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnmangleBorlandName(c.name), c.text) << c.name;
    // A very long name is decoded from its first 62 characters.
    std::string expected = "foo(int";
    for (int i = 1; i < 56; ++i)
        expected += ",int";
    // "@foo$qi" already holds one parameter in its 7 characters, and 55 more reach the 62nd, which
    // makes 56 ints out of the 100001 given.
    EXPECT_EQ(UnmangleBorlandName("@foo$qi" + std::string(100000, 'i')), expected + ")");
}

} // namespace
