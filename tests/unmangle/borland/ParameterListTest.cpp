// Parameter lists, back-references and the store of argument texts.
#include "BorlandTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// "int" `count` times, joined by ",".
std::string Ints(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "int" : ",int";
    return text;
}

TEST(BorlandParameterList, ListsAndSeparators) {
    const NameCase cases[] = {
        {"@f$qv", "f()", FunctionName},
        {"@f$qvi", "f()", FunctionName}, // "v" first: no parameters, the rest is not read
        {"@f$q", "f()", FunctionName},   // one empty parameter
        {"@f$qi$v", "f(int)", FunctionName},
        {"@f$qiv", "f(int,void)", FunctionName},
        {"@f$qiM3Fooi", "f(int,int Foo::*)", FunctionName}, // a capital letter goes on too
        {"@f$qi3Foo", "f(int,Foo)", FunctionName},
        {"@f$qi%", "f(int)", FunctionName},
    };
    ExpectNames(cases);
}

TEST(BorlandParameterList, BackReferences) {
    const NameCase cases[] = {
        {"@f$qit1t1", "f(int,int,int)", FunctionName},
        {"@f$qpct1", "f(char near*,char near*)", FunctionName},
        {"@f$qicsldfgbeit9ta",
         "f(int,char,short,long,double,float,long double,wchar_t,...,int,...,int)", FunctionName},
        {"@f$qipqc$vt1t2", "f(int,void(near*)(char),int,void(near*)(char))", FunctionName},
        {"@f$q0it1", "f(,int,)", FunctionName}, // an empty text is remembered too
    };
    ExpectNames(cases);
}

TEST(BorlandParameterList, BadBackReferencesFail) {
    const NameCase cases[] = {
        {"@f$qpct1t2", "f(char near*,char near*,...", FunctionName}, // names a back-reference
        {"@f$qit1t2", "f(int,int,...", FunctionName},
        {"@f$qit0", "f(int,...", FunctionName}, // index 0
        {"@f$qit2", "f(int,...", FunctionName}, // the current argument
        {"@f$qit3", "f(int,...", FunctionName}, // a later one
        {"@f$qt1", "f(...", FunctionName},
        {"@f$qit", "f(int,...", FunctionName}, // no index
        {"@f$qit$", "f(int,...", FunctionName},
        {"@f$qitA", "f(int,...", FunctionName},             // capitals are no index
        {"@f$qipqt1$v", "f(int,(near*)(...", FunctionName}, // an inner list has its own entries
    };
    ExpectNames(cases);
}

TEST(BorlandParameterList, TheStoreHolds128Characters) {
    // 32 texts "int" and their NULs fill the 128 characters exactly.
    EXPECT_EQ(Decode("@f$q" + std::string(32, 'i') + "tw").text, "f(" + Ints(33) + ")");
    EXPECT_EQ(Decode("@f$q" + std::string(33, 'i') + "tx").text, "f(" + Ints(33) + ",...");

    // A text of 127 characters fits; one of 128 is not remembered.
    const std::string fits = "void(near*)(long double,long double,long double,long double,"
                             "long double,long double,long double,long double,long double,double)";
    ASSERT_EQ(fits.size(), 127u);
    EXPECT_EQ(Decode("@f$qpqgggggggggd$vt1").text, "f(" + fits + "," + fits + ")");
    const std::string tooLong =
        "void(near*)(long double,long double,long double,long double,"
        "long double,long double,long double,long double,long double,wchar_t)";
    ASSERT_EQ(tooLong.size(), 128u);
    EXPECT_EQ(Decode("@f$qpqgggggggggb$vt1").text, "f(" + tooLong + ",...");
}

TEST(BorlandParameterList, AnInnerListGivesBackItsRoom) {
    // The inner list's five texts take 60 characters until it ends; the
    // outer argument's 72 then fit only because they were given back.
    const std::string inner =
        "void(near*)(long double,long double,long double,long double,long double)";
    EXPECT_EQ(Decode("@f$qpqggggg$vt1").text, "f(" + inner + "," + inner + ")");
    // The outer list's texts stay while an inner list is written and after.
    EXPECT_EQ(Decode("@f$qlpqct1$vt1").text, "f(long,void(near*)(char,char),long)");
}

TEST(BorlandParameterList, ThirtyFiveArgumentsAreRemembered) {
    // Arguments 2 to 4 repeat the first and take no room, so the 35th, "...",
    // is still in the store: "tz" names it.
    const std::string first34 = std::string("it1t1t1").append(30, 'i');
    const std::string expected34 = Ints(34);
    EXPECT_EQ(Decode("@f$q" + first34 + "etz").text, "f(" + expected34 + ",...,...)");
    // Arguments after the 35th are read but not remembered; "tz" still names the 35th.
    EXPECT_EQ(Decode("@f$q" + first34 + "eccccctz").text,
              "f(" + expected34 + ",...,char,char,char,char,char,...)");
    EXPECT_EQ(Decode("@f$q" + first34 + "eccccct" + "a").text,
              "f(" + expected34 + ",...,char,char,char,char,char,int)");
}

} // namespace
