// The wildcard matcher, exclusion files' lines and their index, and the
// default set of /N, the set on names of the fixtures of tests/data/coff64.
#include "exports/Exclusions.h"
#include "support/FixtureFacts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

struct MatchRow {
    const char* m_pszPattern;
    const char* m_pszName;
    bool m_bMatches;
};

// A star may take nothing, but the characters around it each need one of their own: "g*g" takes
// "greeting" and not "g", whose single letter cannot serve as both ends.
TEST(ExclusionsTest, WildcardsMatchTheWholeName) {
    const MatchRow rows[] = {
        {"greeting", "greeting", true},
        {"greeting", "greetings", false},
        {"greet", "greeting", false},
        {"Greeting", "greeting", false},
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "??_C@_06ICDKOIFG@square?$AA@", true},
        {"?", "", false},
        // '?' is itself: decorated C++ names hold it.
        {"?", "a", false},
        {"?", "?", true},
        {"??", "a", false},
        {"?f@@YAXXZ", "?f@@YAXXZ", true},
        {"?f@@YAXXZ", "_f@@YAXXZ", false},
        {"*?", "a?", true},
        {"*?", "a", false},
        {"g*g", "greeting", true},
        {"g*g", "g", false},
        {"*ing", "greeting", true},
        {"*ing", "ing", true},
        {"**ing*", "greeting", true},
        {"??_C@*", "??_C@_0N@OLAOGCLC@hello?0?5world?$AA@", true},
        {"??_C@*", "_x_C@8", false},
        {"?Use@@*", "?Use@@YANPEAUShape@@@Z", true},
        {"?Use@@*", "?User@@YAXXZ", false},
        {"*@@6B@", "??_7Square@@6B@", true},
        {"*@@6B@", "??_7Square@@6B@x", false},
        {"s?a*e", "scale", false},
        {"s?a*e", "s?ale", true},
        {"*", "*", true},
        {"a*", "a*", true},
        {"a*", "b*", false},
        {"s?a*e", "scalar", false},
        {"*a*b", "aaaaab", true},
        {"*a*b", "aaaaa", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"*.refptr.*", ".refptr.elsewhere", true},
    };
    for (const MatchRow& row : rows)
        EXPECT_EQ(MatchesWildcard(row.m_pszPattern, row.m_pszName), row.m_bMatches)
            << row.m_pszPattern << " / " << row.m_pszName;
}

TEST(ExclusionsTest, ManyStarsDoNotMakeTheMatcherBacktrack) {
    // A matcher that tries every split of the name among the stars takes
    // about n^5 steps here; this one returns to the last star only.
    const std::string as(200000, 'a');
    // The name has no 'b', so the matcher can say no only after the last star has run out of
    // places to try. No time limit is checked here: a matcher that also retried the earlier stars
    // would show itself by not finishing.
    EXPECT_FALSE(MatchesWildcard("*a*a*a*a*b", as));
    EXPECT_TRUE(MatchesWildcard("*a*a*a*a*b", as + "b"));
    // The '?' stands for itself and does not occur in the name, so this fails as late as the first
    // pattern does.
    EXPECT_FALSE(MatchesWildcard("*a*a*a*a*a?b", as));
}

// m_bDefaults is the state that the object is made with and m_bUsesDefaults the one expected after
// the lines. m_patterns is in order of first appearance, without the blanks at both ends.
struct LinesRow {
    const char* m_pszWhat;
    bool m_bDefaults;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_patterns;
    bool m_bUsesDefaults;
};

TEST(ExclusionsTest, LinesArePatternsCommentsOrTheDefaultsSwitch) {
    const LinesRow rows[] = {
        {"no file, /N", true, {}, {}, true},
        {"no file, no /N", false, {}, {}, false},
        {"patterns", false, {"greeting", "?Use@@*"}, {"greeting", "?Use@@*"}, false},
        {"blank and comment lines",
         true,
         {"", "   ", "\t", "; a comment", "  ;indented"},
         {},
         true},
        {"blanks at both ends go",
         false,
         {"  scale\t", "bump \r", "\tsh ow "},
         {"scale", "bump", "sh ow"},
         false},
        {"a ';' after the start is part of the pattern", false, {"a;b"}, {"a;b"}, false},
        {"!defaults turns the set off", true, {"!defaults", "counter"}, {"counter"}, false},
        {"!defaults with blanks", true, {"  !defaults  "}, {}, false},
        {"!defaults without /N", false, {"!defaults"}, {}, false},
        {"equal lines are kept once",
         false,
         {"a*", " a*", "?b", "?b\t", "a*", "*", "*"},
         {"a*", "?b", "*"},
         false},
        {"other spellings are patterns",
         true,
         {"!Defaults", "!defaults x"},
         {"!Defaults", "!defaults x"},
         true},
    };
    for (const LinesRow& row : rows) {
        // Each row gets a new object, because patterns and the defaults switch build up with every
        // line added.
        CExclusions exclusions(CRunRules{.m_bToday = row.m_bDefaults ? 1 : 0});
        for (const std::string& line : row.m_lines)
            exclusions.AddLine(line);
        // The comparison covers order as well as content: "a*", " a*", "?b" must give "a*", "?b",
        // the second line being equal to the first once its blank is gone.
        EXPECT_EQ(
            std::vector<std::string>(exclusions.Patterns().begin(), exclusions.Patterns().end()),
            row.m_patterns)
            << row.m_pszWhat;
        EXPECT_EQ(exclusions.UsesDefaults(), row.m_bUsesDefaults) << row.m_pszWhat;
    }
}

TEST(ExclusionsTest, PatternsAndDefaultsExcludeTogether) {
    CExclusions exclusions(CRunRules{.m_bToday = 1});
    exclusions.AddLine("?Use@@*");
    EXPECT_TRUE(exclusions.Excludes("?Use@@YANPEAUShape@@@Z"));
    // No line added so far matches this name, so only the default set can exclude it.
    EXPECT_TRUE(exclusions.Excludes("__real@3f000000"));
    EXPECT_FALSE(exclusions.Excludes("greeting"));
    // The switch also works after patterns and after earlier queries. It turns off the default set
    // alone: the pattern added before it still excludes below.
    exclusions.AddLine("!defaults");
    EXPECT_FALSE(exclusions.Excludes("__real@3f000000"));
    EXPECT_TRUE(exclusions.Excludes("?Use@@YANPEAUShape@@@Z"));
    // An object made without rules starts with the default set off.
    EXPECT_FALSE(CExclusions().Excludes("__real@3f000000"));
}

// The rule itself, written as plainly as it reads: '*' takes any run of
// characters, every other character is itself.
bool MatchesPlainly(std::string_view pattern, std::string_view name) {
    // A pattern that is used up takes only a name that is used up too; this is what makes the
    // match cover the whole name.
    if (pattern.empty())
        return name.empty();
    // The star either ends here, taking nothing more, or takes one character and stays. Each call
    // shortens the pattern or the name, so the recursion ends. Its cost grows steeply with the
    // stars, which is bearable because the names tried here have at most seven characters.
    if (pattern.front() == '*')
        return MatchesPlainly(pattern.substr(1), name) ||
               (!name.empty() && MatchesPlainly(pattern, name.substr(1)));
    // The test for an empty name must come first, since front() on an empty view is undefined.
    return !name.empty() && pattern.front() == name.front() &&
           MatchesPlainly(pattern.substr(1), name.substr(1));
}

TEST(ExclusionsTest, IndexedPatternsExcludeAsEveryPatternTriedInTurn) {
    // Exact names, prefixes, suffixes and infixes are looked up apart from
    // the other patterns; the result must be the one of trying every
    // pattern in turn. Some rounds add lines after the index is made, which
    // are tried in turn until the next Finish.
    std::mt19937 random(20270105);
    // Lengths run from 0 to most inclusive, so empty texts occur. The generator's seed is
    // constant, so a round reported as failing can be run again with the same texts.
    const auto text = [&](std::string_view letters, std::size_t most) {
        std::string made(random() % (most + 1), ' ');
        for (char& c : made)
            c = letters[random() % letters.size()];
        return made;
    };
    // So few letters make matches frequent. None is a blank, ';' or '!', so a line that is not
    // empty is a pattern just as it stands. The byte \xff is negative where char is signed, which
    // tries any lookup that uses a character as an index.
    const std::string_view letters = "ab?\xff";
    const auto pattern = [&] {
        // About a quarter of the cores may hold stars of their own, which gives patterns such as
        // "a*b" that are neither a plain prefix, suffix nor infix.
        const std::string core = text(random() % 4 == 0 ? "ab?\xff*" : letters, 4);
        // The cases make a prefix, a suffix, an infix and, by default, the core alone. The infix
        // ends in two stars, which must mean the same as one.
        switch (random() % 4) {
        case 1:
            return core + "*";
        case 2:
            return "*" + core;
        case 3:
            return "*" + core + "**";
        default:
            return core;
        }
    };
    for (int round = 0; round < 600; ++round) {
        CExclusions exclusions;
        std::vector<std::string> lines;
        const int count = 1 + round % 12;
        for (int line = 0; line < count; ++line) {
            // Rounds fall into three kinds by their remainder by 3: with 0 Finish is never called,
            // with 1 it is called here and again after the last line, with 2 only here. Round 11
            // has 12 lines and calls it before the one at index 10, so the last two lines are
            // added after the index is made.
            if (line == count - 2 && round % 3 != 0)
                exclusions.Finish();
            lines.push_back(pattern());
            exclusions.AddLine(lines.back());
            // AddLine makes no pattern of an empty line. Left in this list, it would match the
            // empty name and make the expected result wrong.
            if (lines.back().empty()) // a comment
                lines.pop_back();
        }
        // The second call has to bring the lines added since the first one into the index without
        // losing the earlier ones.
        if (round % 3 == 1)
            exclusions.Finish();
        for (int name = 0; name < 60; ++name) {
            // Every sixth name is one of the lines themselves, so that exact patterns are hit and
            // names with a '*' are tried. The check for an empty list also keeps the remainder
            // from dividing by zero.
            const std::string tried =
                name % 6 == 0 && !lines.empty() ? lines[random() % lines.size()] : text(letters, 6);
            // With no lines left this is false, so an object without patterns must exclude
            // nothing.
            const bool expected = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
                return MatchesPlainly(line, tried);
            });
            EXPECT_EQ(exclusions.Excludes(tried), expected) << tried << " (round " << round << ")";
            // The matcher is held against the plain rule on the same pairs, which tells a wrong
            // index from a wrong matcher when a round fails.
            for (const std::string& line : lines)
                ASSERT_EQ(MatchesWildcard(line, tried), MatchesPlainly(line, tried))
                    << line << " / " << tried;
        }
    }
}

TEST(ExclusionsTest, ThousandsOfDecoratedNamesAreExactNames) {
    // Every decorated name holds '?': each is still one name, not a pattern
    // that takes the names that differ from it at a '?'.
    CExclusions exclusions;
    for (int i = 0; i < 4000; ++i)
        exclusions.AddLine("?f" + std::to_string(i) + "@@YAXXZ");
    exclusions.AddLine("?Prefix@*");
    // With a star inside as well as in front, this is none of the simple shapes and has to work
    // beside the thousands of exact names.
    exclusions.AddLine("*@Suffix@@*Z");
    exclusions.Finish();
    EXPECT_TRUE(exclusions.Excludes("?f3999@@YAXXZ"));
    // Differs from an added name only where that one has its '?'.
    EXPECT_FALSE(exclusions.Excludes("_f3999@@YAXXZ"));
    // The loop ends at 3999, so this is the first number without a line.
    EXPECT_FALSE(exclusions.Excludes("?f4000@@YAXXZ"));
    EXPECT_TRUE(exclusions.Excludes("?Prefix@@YAXXZ"));
    EXPECT_FALSE(exclusions.Excludes("_Prefix@@YAXXZ"));
    // The first star takes "?g" and the second "YAXX", which leaves the final 'Z' to match; the
    // name ending in 'Y' fails there.
    EXPECT_TRUE(exclusions.Excludes("?g@Suffix@@YAXXZ"));
    EXPECT_FALSE(exclusions.Excludes("?g@Suffix@@YAXXY"));
}

struct DefaultRow {
    const char* m_pszFixture;
    const char* m_pszName;     // made by the fixture's compiler
    // The near miss must be left alone by the whole set, not just by the entry of its row.
    const char* m_pszNearMiss; // must stay
};

// One row per entry of the default set, in its order.
const DefaultRow DefaultRows[] = {
    {"x64-cdata.obj", "??_C@_0N@OLAOGCLC@hello?0?5world?$AA@", "_x_C@8"},
    {"x64-cdata.obj", "__real@3fc0000000000000", "__realloc"},
    {"x64-cdata.obj", "__xmm@80000000000000008000000000000000", "_xmm@16"},
    {"x64-vectors.obj", "__ymm@4012000000000000400c00000000000040040000000000003ff8000000000000",
     "__ymm"},
    {"x64-shapes.obj", "??_R4Square@@6B@", "??_7Square@@6B@"},
    {"x64-shapes.obj", "??_GSquare@@UEAAPEAXI@Z", "??_ESquare@@UEAAPEAXI@Z"},
    {"x64-shapes.obj", "_TI1?AUFailure@@", "_TIMER"},
    {"x86-shapes.obj", "__TI1?AUFailure@@", "__TIMER"},
    {"arm64-shapes.obj", "_CTA1?AUFailure@@", "_CTAB"},
    {"x86-shapes.obj", "__CTA1?AUFailure@@", "__CTA1"},
    {"x64-shapes.obj", "_CT??_R0?AUFailure@@@84", "_CT_R0"},
    {"x86-shapes.obj", "__CT??_R0?AUFailure@@@84", "__CTRL"},
    {"mingw-cdata.obj", ".refptr.elsewhere", "refptr.elsewhere"},
};

// Looks for the exact name in every piece of the fixture, so that a row cannot rest on a misspelt
// name.
bool FixtureHasName(const std::string& fixture, std::string_view name) {
    for (const FactPiece& piece : ReadFacts(fixture))
        for (const FactSymbol& symbol : piece.m_symbols)
            if (symbol.m_strName == name)
                return true;
    return false;
}

TEST(ExclusionsTest, EachDefaultEntryTakesARealNameAndNotItsNearMiss) {
    const std::span<const DefaultExclusion> defaults = DefaultExclusions();
    // The loop indexes DefaultRows by the size of the set, so a mismatch has to end the test here.
    // A new default entry needs a row at the same position.
    ASSERT_EQ(defaults.size(), std::size(DefaultRows));
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const DefaultRow& row = DefaultRows[i];
        const std::string_view name = row.m_pszName;
        EXPECT_TRUE(FixtureHasName(row.m_pszFixture, name)) << name;
        // Ties the name to entry i itself; the check of the whole set below would also pass if
        // another entry took the name.
        EXPECT_TRUE(name.starts_with(defaults[i].m_strPrefix) &&
                    name.ends_with(defaults[i].m_strSuffix))
            << defaults[i].m_strWhat << ": " << name;
        EXPECT_TRUE(IsDefaultExclusion(name)) << name;
        EXPECT_FALSE(IsDefaultExclusion(row.m_pszNearMiss)) << row.m_pszNearMiss;
    }
}

// Data, but for the scalar deleting destructors.
TEST(ExclusionsTest, TheDefaultSetTakesOnlyDataOfTheFixtures) {
    std::size_t taken = 0;
    for (const std::string& fixture : Coff64Fixtures())
        for (const FactPiece& piece : ReadFacts(fixture))
            for (const FactSymbol& symbol : piece.m_symbols)
                if (IsDefaultExclusion(symbol.m_strName)) {
                    ++taken;
                    EXPECT_TRUE(!symbol.m_bCode || symbol.m_strName.starts_with("??_G"))
                        << fixture << ": " << symbol.m_strName;
                }
    // Without this count the test would pass even if no symbol had been looked at.
    EXPECT_GT(taken, 0U);
}

// Names of the fixtures that a DLL's users may import: they stay.
const std::pair<const char*, const char*> KeptNames[] = {
    {"x86-cdata.obj", "_greeting"},
    {"x86-cdata.obj", "_counter"},
    {"x64-cdata.obj", "shared_common"},
    {"x64-shapes.obj", "??_7Square@@6B@"},
    {"x64-shapes.obj", "?Area@Square@@UEBANXZ"},
    {"x64-shapes.obj", "?g_pInlined@@3Q6AHH@ZEA"},
    {"x64-shapes.obj", "??$Twice@N@@YANN@Z"},
    {"mingw-shapes.obj", "_ZTV6Square"},
    {"mingw-shapes.obj", "_ZTI7Failure"},
    {"mingw-shapes.obj", "_ZTS5Shape"},
    {"mingw-cdata.obj", "limits"},
    {"asm64.obj", "asm_variable"},
};

TEST(ExclusionsTest, TheDefaultSetKeepsTheNamesUsersImport) {
    for (const auto& [fixture, name] : KeptNames) {
        // A name that is not in the fixture would most likely pass the next check for no good
        // reason, so its presence is checked first.
        EXPECT_TRUE(FixtureHasName(fixture, name)) << name;
        EXPECT_FALSE(IsDefaultExclusion(name)) << name;
    }
}

} // namespace
