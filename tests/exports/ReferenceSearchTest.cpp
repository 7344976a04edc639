#include "exports/ReferenceSearch.h"

#include "exports/NameDef.h"
#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

CReferenceSearch SearchOver(const std::string& text) {
    FilePtr file(AnonymousFile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return CReferenceSearch(std::move(file));
}

// The ordinal one line gives a name: nullopt when the line does not match.
std::optional<std::uint32_t> LineGives(const std::string& line, const std::string& name) {
    std::string text(1, ' ');
    text.append(line, 0, line.find(';'));
    return CReferenceSearch::MatchLine(text, CReferenceSearch::Key(name),
                                       CReferenceSearch::Win32Key(name));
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineGives(c.line, c.name), c.ordinal) << c.line << " / " << c.name;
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

TEST(ReferenceSearch, LinesAreReadInPiecesOf510) {
    const std::string filler(505, 'x');
    // "name" starts at column 507 and crosses into the second piece: no match.
    CReferenceSearch crossing = SearchOver(filler + " name @5\n");
    CNameDef name("name", 4);
    EXPECT_FALSE(crossing.FindAround(name));
    // A key at the start of the second piece matches: it gets a blank in front.
    CReferenceSearch second = SearchOver(std::string(510, 'y') + "name @6\n");
    EXPECT_TRUE(second.FindAround(name));
    EXPECT_EQ(name.GetOrdinal(), 6u);
}

TEST(ReferenceSearch, EmptyFile) {
    CReferenceSearch ref = SearchOver("");
    CNameDef a("a", 1);
    EXPECT_FALSE(ref.FindAround(a));
    EXPECT_FALSE(ref.FindAround(a));
}

} // namespace
