#include "exports/reference/ReferenceSearch.h"

#include "exports/NameDef.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

CReferenceSearch SearchOver(const std::string& text) {
    FilePtr file(AnonymousFileWith(text));
    return CReferenceSearch(std::move(file));
}

// The ordinal one line gives a name: nullopt when the line does not match.
std::optional<std::uint32_t> LineGives(const std::string& line, const std::string& name) {
    std::string text(1, ' ');
    text.append(line, 0, line.find(';'));
    return CReferenceSearch::MatchLine(text, CReferenceSearch::Key(name),
                                       CReferenceSearch::Win32Key(name));
}

// The same through the matching of names, which makes no keys.
std::optional<std::uint32_t> PieceGives(const std::string& line, const std::string& name) {
    const std::string_view piece = line;
    const std::string_view win32 =
        CReferenceSearch::Win32Key(name).empty() ? std::string_view() : CNameDef::Win32Name(name);
    return CReferenceSearch::MatchName(piece, name, win32);
}

TEST(ReferenceSearch, WhichLinesMatch) {
    struct Case {
        const char* line;
        const char* name;
        std::optional<std::uint32_t> ordinal;
    } cases[] = {
        {"  ?Create@CMyWnd@@QAEHXZ @12 NONAME", "?Create@CMyWnd@@QAEHXZ", 12},
        {"_main @ 7", "_main", 7},
        {"_main\t@7", "_main", std::nullopt},
        {"; _main @7", "_main", std::nullopt},
        {"x_main @7", "_main", std::nullopt},
        {"_MAIN @7", "_main", std::nullopt},
        {"_main NONAME", "_main", 0},
        {"_main @x", "_main", 0},
        {"_main @12 ; @40", "_main", 12},
        {"  main @3 NONAME", "_main", 3},
        {"  main @3 NONAME _main @9", "_main", 9},
        {"  a @5", "_a", 5},
        {"  @5", "_", std::nullopt},
        {"  DllMain@12 @5", "_DllMain@12", std::nullopt},
        {"  _DllMain@12 @5", "_DllMain@12", 5},
        {"@4 f @6", "f", 6},
        {"__imp_x @8", "__imp_x", 8},
        {"  _imp_x @8", "__imp_x", 8},
        // Data exports of today's rules keep their ordinals.
        {"  counter @2 NONAME DATA", "counter", 2},
        {"  shared_common @3 NONAME DATA", "_shared_common", 3},
        {"  ??_7Square@@6B@ @14 NONAME DATA", "??_7Square@@6B@", 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineGives(c.line, c.name), c.ordinal) << c.line << " / " << c.name;
        EXPECT_EQ(PieceGives(c.line, c.name), c.ordinal) << c.line << " / " << c.name;
    }
}

// Lines and names of the characters that matter to a match, at random:
// matching names gives what matching their keys gives.
TEST(ReferenceSearch, MatchingNamesEqualsMatchingKeys) {
    std::mt19937 random(7);
    constexpr std::string_view Letters = "  a_b@1;-+\t";
    const auto text = [&](std::size_t most) {
        std::string t(random() % (most + 1), ' ');
        for (char& c : t)
            c = Letters[random() % Letters.size()];
        return t;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string name = text(4);
        if (i % 3 != 0)
            name.erase(std::remove(name.begin(), name.end(), ';'), name.end());
        // Every other line in the form the program writes, with the name
        // after two blanks.
        const std::string line = (i % 2 == 0 ? "  " + name : "") + text(24);
        ASSERT_EQ(PieceGives(line, name), LineGives(line, name))
            << '"' << line << "\" / \"" << name << '"';
    }
}

TEST(ReferenceSearch, RingOrderAcrossEntries) {
    // Reversed order: every entry's search wraps around.
    CReferenceSearch ref = SearchOver("c @4\nb @3\na @2\n");
    CNameDef a("a", 1), b("b", 1), c("c", 1), missing("zz", 2);
    EXPECT_TRUE(ref.FindAround(a));
    EXPECT_TRUE(ref.FindAround(b));
    EXPECT_TRUE(ref.FindAround(c));
    EXPECT_FALSE(ref.FindAround(missing));
    EXPECT_EQ(a.GetOrdinal(), 2u);
    EXPECT_EQ(b.GetOrdinal(), 3u);
    EXPECT_EQ(c.GetOrdinal(), 4u);
}

TEST(ReferenceSearch, FirstMatchAfterThePreviousSearch) {
    CReferenceSearch ref = SearchOver("x @1\ny @2\nx @3\n");
    CNameDef y("y", 1), x("x", 1);
    ref.FindAround(y);
    ref.FindAround(x);
    EXPECT_EQ(x.GetOrdinal(), 3u) << "the line after y's comes first in the ring";
}

TEST(ReferenceSearch, EndOfFileWithoutLineFeedWrapsAround) {
    CReferenceSearch ref = SearchOver("a @2\nb @3");
    CNameDef b("b", 1), a("a", 1);
    EXPECT_TRUE(ref.FindAround(b));
    EXPECT_EQ(ref.Tell(), 9u);
    EXPECT_TRUE(ref.FindAround(a));
    EXPECT_EQ(a.GetOrdinal(), 2u);
}

TEST(ReferenceSearch, LongLinesAreSearchedWhole) {
    const std::string filler(505, 'x');
    // "name" starts at column 507, past where a piece of 510 ended once.
    CReferenceSearch crossing = SearchOver(filler + " name @5\n");
    CNameDef name("name", 4);
    EXPECT_TRUE(crossing.FindAround(name));
    EXPECT_EQ(name.GetOrdinal(), 5u);
    // Column 511 is inside a word, not the start of a line.
    CReferenceSearch second = SearchOver(std::string(510, 'y') + "name @6\n");
    EXPECT_FALSE(second.FindAround(name));
    // A name of 600 characters in a line of the program's form.
    const std::string longName(600, 'n');
    CReferenceSearch written = SearchOver("  " + longName + " @7 NONAME\n");
    CNameDef entry(longName.c_str(), static_cast<int>(longName.size()));
    EXPECT_TRUE(written.FindAround(entry));
    EXPECT_EQ(entry.GetOrdinal(), 7u);
}

TEST(ReferenceSearch, EmptyFile) {
    CReferenceSearch ref = SearchOver("");
    CNameDef a("a", 1);
    EXPECT_FALSE(ref.FindAround(a));
    EXPECT_FALSE(ref.FindAround(a));
}

} // namespace
