#include "exports/ReferenceExports.h"

#include "exports/NameDef.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

CReferenceExports ExportsOf(const std::string& text) {
    FilePtr file(AnonymousFileWith(text));
    return CReferenceExports(std::move(file));
}

TEST(ReferenceExports, WhichLinesAreExportLines) {
    struct Case {
        const char* line;
        // nullopt marks a line that is no export; its ordinal of 0 is then not compared.
        std::optional<std::string> name;
        settings::Ordinal ordinal;
    } cases[] = {
        {"  alpha @2 NONAME", "alpha", 2},
        {"alpha @2", "alpha", 2},
        {"\tcounter\t@17 NONAME DATA", "counter", 17},
        {"  other @ 40", "other", 40},
        {"  _b2@8 @3 NONAME", "_b2@8", 3},
        {"  alpha @7 ; comment @99", "alpha", 7},
        {"  alpha ; @7", std::nullopt, 0},
        {"; gone @90", std::nullopt, 0},
        {"  WEP @1 RESIDENTNAME", "WEP", 1},
        {"LIBRARY name @4", std::nullopt, 0},
        {"  alpha @x", std::nullopt, 0},
        {"  alpha @", std::nullopt, 0},
        {"  alpha", std::nullopt, 0},
        {"EXPORTS", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"  @3", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto entry = CReferenceExports::ParseLine(c.line);
        // Stops the test on a mismatch, since c.name is dereferenced below and may be empty.
        ASSERT_EQ(entry.has_value(), c.name.has_value()) << c.line;
        if (entry) {
            EXPECT_EQ(entry->m_strName, *c.name) << c.line;
            EXPECT_EQ(entry->m_nOrdinal, c.ordinal) << c.line;
        }
    }
}

TEST(ReferenceExports, HeaderLinesCountForTheHighestOrdinalOnly) {
    const CReferenceExports exports = ExportsOf("LIBRARY X\nEXPORTS\n  WEP @90 RESIDENTNAME\n"
                                                "; ORDSMITH_BEGIN:\n  alpha @2 NONAME\n"
                                                "  beta @5 NONAME DATA\n; :ORDSMITH_END\n");
    // WEP stands before the marker, so its 90 sets the highest ordinal while the module list holds
    // just alpha and beta.
    EXPECT_EQ(exports.Highest(), 90u);
    ASSERT_EQ(exports.ModuleExports().size(), 2u);
    EXPECT_EQ(exports.ModuleExports()[0].m_strName, "alpha");
    EXPECT_EQ(exports.ModuleExports()[1].m_strName, "beta");
    EXPECT_EQ(exports.ModuleExports()[1].m_nOrdinal, 5u);

    const CReferenceExports plain = ExportsOf("  alpha @7\r\n  beta @3\n");
    EXPECT_EQ(plain.Highest(), 7u);
    EXPECT_EQ(plain.ModuleExports().size(), 2u) << "without a marker every line is a module's";
    EXPECT_EQ(ExportsOf("").Highest(), 0u);
}

} // namespace

namespace {

// The ordinal each name finds, asked in turn; 0 for a name not found.
std::vector<settings::Ordinal> Found(CReferenceExports& exports,
                                     const std::vector<std::string>& names) {
    std::vector<settings::Ordinal> ordinals;
    for (const std::string& name : names) {
        CNameDef entry;
        entry.SetName(name);
        ordinals.push_back(exports.FindAround(entry) ? entry.GetOrdinal() : 0);
    }
    return ordinals;
}

using Ordinals = std::vector<settings::Ordinal>;

TEST(ReferenceExports, EachEntryFindsTheFirstLineOfItsNameInRingOrder) {
    const std::string text = "  a @2\n  b @3\n  c @4\n  b @5\n  d @6\n";
    CReferenceExports inOrder = ExportsOf(text);
    EXPECT_EQ(Found(inOrder, {"a", "b", "c", "b", "d"}), (Ordinals{2, 3, 4, 5, 6}));
    CReferenceExports reversed = ExportsOf(text);
    EXPECT_EQ(Found(reversed, {"d", "c", "b", "a", "b"}), (Ordinals{6, 4, 5, 2, 3}))
        << "each search begins after the line the one before found, and wraps around";
    CReferenceExports missing = ExportsOf(text);
    EXPECT_EQ(Found(missing, {"c", "x", "b"}), (Ordinals{4, 0, 5}))
        << "a name not found leaves the place where the next search begins";
}

TEST(ReferenceExports, NamesAreMatchedAsStoredInTheirWin32FormAndAsInternalNames) {
    CReferenceExports exports = ExportsOf("EXPORTS\n  main @3 NONAME\n  _sub@8 @4\n"
                                          "  Func = _Func@12 @5\n  \"quoted\"\t@6\n"
                                          "  other = __x @7\n");
    EXPECT_EQ(Found(exports, {"_main", "_sub@8", "_Func@12", "_quoted", "__x", "sub@8"}),
              (Ordinals{3, 4, 5, 6, 7, 0}));
    CReferenceExports ring = ExportsOf("  _main @9\n  main @3\n");
    EXPECT_EQ(Found(ring, {"_main"}), (Ordinals{9}))
        << "the first line in ring order holding either form";
}

TEST(ReferenceExports, RetiredLinesAndTheirModules) {
    const CReferenceExports exports = ExportsOf(
        "LIBRARY X\n;  retired: old @300\n; ORDSMITH_BEGIN:\n;\n  top @1\n"
        ";----------------  A.OBJ  ----------------\n\n  alpha @2 NONAME\n"
        ";  retired: gone @7\n;----------------  B.OBJ  ----------------\n"
        "  beta @3\n  ;  retired: comment @400\n;  retired: \"has blank\" @8\n; :ORDSMITH_END\n");
    EXPECT_EQ(exports.Highest(), 300u) << "a retired line of the header counts too";
    ASSERT_EQ(exports.Modules(), (std::vector<std::string>{"A.OBJ", "B.OBJ"}));
    ASSERT_EQ(exports.ModuleExports().size(), 3u);
    EXPECT_EQ(exports.ModuleExports()[0].m_nModule, CReferenceExports::NoModule);
    EXPECT_EQ(exports.ModuleExports()[1].m_nModule, 0u);
    EXPECT_EQ(exports.ModuleExports()[2].m_nModule, 1u);
    ASSERT_EQ(exports.RetiredLines().size(), 2u);
    EXPECT_EQ(exports.RetiredLines()[0].m_strName, "gone");
    EXPECT_EQ(exports.RetiredLines()[0].m_nOrdinal, 7u);
    EXPECT_EQ(exports.RetiredLines()[0].m_nModule, 0u);
    EXPECT_EQ(exports.RetiredLines()[1].m_strName, "has blank");
    EXPECT_EQ(exports.RetiredLines()[1].m_nModule, 1u);
}

TEST(ReferenceExports, ARetiredLineIsFoundByItsNameOnly) {
    CReferenceExports exports = ExportsOf("  alpha @2\n;  retired: gone @7\n;  retired: gone @9\n"
                                          ";  retired: cvar @8\n");
    ASSERT_EQ(exports.FindRetired("gone"), std::optional<std::size_t>(0)) << "its first line";
    EXPECT_EQ(exports.FindRetired("_cvar"), std::optional<std::size_t>(2)) << "its Win32 form";
    EXPECT_EQ(exports.FindRetired("alpha"), std::nullopt);
    EXPECT_EQ(Found(exports, {"gone"}), (Ordinals{0})) << "no export line holds it";
    EXPECT_EQ(exports.Highest(), 9u);
}

} // namespace
