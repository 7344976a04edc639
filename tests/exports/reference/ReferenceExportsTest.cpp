/*
 * Feeds small reference texts through CReferenceExports and compares what it reads and finds with
 * tables written by hand. A text goes into an anonymous file, the object takes the file over, and
 * the tests then look at its module exports, retired lines and highest ordinal, or ask it for
 * names one after another. FindAround keeps a place among the lines that a successful search
 * moves, so the order of the questions is part of the expected result, and a new sequence starts
 * with a new object. Sequences are also run with the entries handed over in lists beforehand,
 * which must not change the answers.
 */
#include "exports/reference/ReferenceExports.h"

#include "exports/DefWriter.h"
#include "exports/EntryList.h"
#include "exports/NameDef.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Gives up ownership of the file to the object, so the caller has nothing to close. A new object
// has not searched yet, so its first search begins at the first line.
CReferenceExports ExportsOf(const std::string& text) {
    FilePtr file(AnonymousFileWith(text));
    return CReferenceExports(std::move(file));
}

// ParseLine judges a line on its own and knows nothing of header or modules, so "WEP @1
// RESIDENTNAME" is an export line here. Text behind ";" does not count: "alpha @7 ; comment @99"
// gives 7, while "alpha ; @7" has no ordinal left and gives nothing. A blank between "@" and the
// number is allowed, as in "other @ 40". The ordinal 0 in the rows without a name is a filler and
// is not compared.
TEST(ReferenceExports, WhichLinesAreExportLines) {
    struct Case {
        const char* line;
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
        // Stops the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(entry.has_value(), c.name.has_value()) << c.line;
        if (entry) {
            EXPECT_EQ(entry->m_strName, *c.name) << c.line;
            EXPECT_EQ(entry->m_nOrdinal, c.ordinal) << c.line;
        }
    }
}

// The marker line "; ORDSMITH_BEGIN:" parts the header from the modules' lines. WEP @90 stands
// before it, so it raises the highest ordinal to 90 but is missing from ModuleExports(), which
// holds alpha and beta only.
TEST(ReferenceExports, HeaderLinesCountForTheHighestOrdinalOnly) {
    const CReferenceExports exports = ExportsOf("LIBRARY X\nEXPORTS\n  WEP @90 RESIDENTNAME\n"
                                                "; ORDSMITH_BEGIN:\n  alpha @2 NONAME\n"
                                                "  beta @5 NONAME DATA\n; :ORDSMITH_END\n");
    EXPECT_EQ(exports.Highest(), 90u);
    ASSERT_EQ(exports.ModuleExports().size(), 2u);
    EXPECT_EQ(exports.ModuleExports()[0].m_strName, "alpha");
    EXPECT_EQ(exports.ModuleExports()[1].m_strName, "beta");
    EXPECT_EQ(exports.ModuleExports()[1].m_nOrdinal, 5u);

    // The highest ordinal is on the first line here, so taking the last one read would give 3 and
    // fail. The first line ends in "\r\n" and the second in "\n"; both must count.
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
    // One object answers all the names, so a result depends on the names asked before it. The
    // entry is made anew for each name and carries no ordinal over from an earlier search.
    std::vector<settings::Ordinal> ordinals;
    for (const std::string& name : names) {
        CNameDef entry;
        entry.SetName(name);
        ordinals.push_back(exports.FindAround(entry) ? entry.GetOrdinal() : 0);
    }
    return ordinals;
}

using Ordinals = std::vector<settings::Ordinal>;

// In the reversed case "d" is found on the last line, so "c" wraps to the top and gives 4. The
// next "b" begins behind "c" and meets @5 before @3; "a" wraps again to 2, and the last "b" then
// gives 3. In the missing case "x" does not move the place, so "b" still begins behind "c" and
// gives 5.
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

// A line "main" answers to "_main", and a quoted name does so without its quotes. The name behind
// "=" is matched as well, so "_Func@12" finds the line of Func. The underscore is not taken away
// in the other direction: "sub@8" does not find "_sub@8" and gives 0.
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

// A retired line counts only when its ";" stands in the first column. The indented one with @400
// is a plain comment, so the highest ordinal stays 300. That 300 comes from the header's retired
// line, which is still left out of RetiredLines().
TEST(ReferenceExports, RetiredLinesAndTheirModules) {
    const CReferenceExports exports = ExportsOf(
        "LIBRARY X\n;  retired: old @300\n; ORDSMITH_BEGIN:\n;\n  top @1\n"
        ";----------------  A.OBJ  ----------------\n\n  alpha @2 NONAME\n"
        ";  retired: gone @7\n;----------------  B.OBJ  ----------------\n"
        "  beta @3\n  ;  retired: comment @400\n;  retired: \"has blank\" @8\n; :ORDSMITH_END\n");
    EXPECT_EQ(exports.Highest(), 300u) << "a retired line of the header counts too";
    ASSERT_EQ(exports.Modules(), (std::vector<std::string>{"A.OBJ", "B.OBJ"}));
    ASSERT_EQ(exports.ModuleExports().size(), 3u);
    // "top" stands behind the marker but before the first module heading, so it belongs to no
    // module. For the other lines m_nModule is an index into Modules(), as 0 for A.OBJ.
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
    // The result is an index into RetiredLines(), not an ordinal: the two lines of "gone" are 0
    // and 1, and "cvar" is 2.
    ASSERT_EQ(exports.FindRetired("gone"), std::optional<std::size_t>(0)) << "its first line";
    EXPECT_EQ(exports.FindRetired("_cvar"), std::optional<std::size_t>(2)) << "its Win32 form";
    EXPECT_EQ(exports.FindRetired("alpha"), std::nullopt);
    EXPECT_EQ(Found(exports, {"gone"}), (Ordinals{0})) << "no export line holds it";
    EXPECT_EQ(exports.Highest(), 9u);
}

// The same searches with the entries given beforehand, in the order asked:
// the first entry not found at the cursor numbers them all at once.
std::vector<settings::Ordinal> FoundAsListed(const std::string& text,
                                             const std::vector<std::string>& names) {
    // The object gets a pointer to this list. The list is declared first, so it is destroyed after
    // the object.
    CEntryList list;
    for (const std::string& name : names)
        list.Add(name.data(), static_cast<int>(name.size()));
    CReferenceExports exports(FilePtr(AnonymousFileWith(text)), {&list});
    std::vector<settings::Ordinal> ordinals;
    for (CNameDef* entry : list)
        ordinals.push_back(exports.FindAround(*entry) ? entry->GetOrdinal() : 0);
    return ordinals;
}

// The rows are chosen for places where numbering in advance could part from a search line by line.
// For "dup" after "y", the ring gives @5 first, then wraps to "x = dup @2", whose internal name
// matches, and then to @3. With "dup = dup @7" the line holds the name twice but is one line, so
// the second search goes once round the ring and comes back to 7.
TEST(ReferenceExports, EntriesGivenBeforehandFindTheLinesTheRingSearchFinds) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        Ordinals ordinals;
    } cases[] = {
        {"in order", "  a @2\n  b @3\n  c @4\n", {"a", "b", "c"}, {2, 3, 4}},
        {"in order, then not",
         "  a @2\n  b @3\n  c @4\n  b @5\n  d @6\n",
         {"a", "b", "d", "c", "b", "a"},
         {2, 3, 6, 4, 5, 2}},
        {"reversed, around the ring",
         "  a @2\n  b @3\n  c @4\n  b @5\n  d @6\n",
         {"d", "c", "b", "a", "b"},
         {6, 4, 5, 2, 3}},
        {"missing names", "  a @2\n  b @3\n  c @4\n", {"c", "x", "b", "y"}, {4, 0, 3, 0}},
        {"the Win32 form only on an earlier line",
         "  b @1\n  _main @9\n  main @3\n",
         {"b", "_main", "_main"},
         {1, 9, 3}},
        {"a name as an internal name before its own line",
         "  x = dup @2\n  dup @3\n  y @4\n  dup @5\n",
         {"y", "dup", "dup", "dup"},
         {4, 5, 2, 3}},
        {"a line holding the name twice",
         "  dup = dup @7\n  z @8\n",
         {"z", "dup", "dup"},
         {8, 7, 7}},
        {"no export line", "LIBRARY X\nEXPORTS\n", {"a", "b"}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The two ways get an object each, since the first run leaves its place somewhere in the
        // ring.
        CReferenceExports asked = ExportsOf(c.text);
        EXPECT_EQ(Found(asked, c.names), c.ordinals) << c.what;
        EXPECT_EQ(FoundAsListed(c.text, c.names), c.ordinals) << c.what << ", given beforehand";
    }
}

// Found() builds its own entries, so these searches use names that are in the list but objects
// that are not. They leave the place behind "c"; list[1], which is "a", then wraps to 2, and
// list[0], which is "c", gives 4 although it comes earlier in the list.
TEST(ReferenceExports, EntriesNotGivenBeforehandAreFoundAmongThoseThatAre) {
    const std::string text = "  a @2\n  b @3\n  c @4\n";
    CEntryList list;
    for (const std::string_view name : {"c", "a", "b"})
        list.Add(name.data(), static_cast<int>(name.size()));
    CReferenceExports exports(FilePtr(AnonymousFileWith(text)), {&list});
    EXPECT_EQ(Found(exports, {"b", "c"}), (Ordinals{3, 4})) << "other entries than the lists'";
    ASSERT_TRUE(exports.FindAround(*list[1]));
    EXPECT_EQ(list[1]->GetOrdinal(), 2u);
    ASSERT_TRUE(exports.FindAround(*list[0]));
    EXPECT_EQ(list[0]->GetOrdinal(), 4u) << "a listed entry asked out of turn";
}

// A reference of some megabytes, read in parts side by side: a marker line,
// headings, retired lines and the last marker line fall in different parts.
TEST(ReferenceExports, ALargeReferenceReadsAsItsLinesInOrder) {
    constexpr std::size_t Lines = 40000;
    const auto nameOf = [](std::string_view prefix, std::size_t i) {
        std::string name(prefix);
        name += std::to_string(i);
        name += "_padding_to_some_length";
        return name;
    };
    // Ordinals run from 1, so the line of index i has ordinal i + 1 and 0 stays free for a name
    // not found.
    const auto lines = [&nameOf](std::string_view prefix, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text.append("  ")
                .append(nameOf(prefix, i))
                .append(" @")
                .append(std::to_string(i + 1))
                .append(" NONAME\n");
        return text;
    };
    // The marker comes twice and the last one decides. The "g" lines, the retired line "early" and
    // the heading OLD.OBJ all lie between the two, so they belong to the header: OLD.OBJ must not
    // show up among the modules, yet @999999 counts for the highest ordinal.
    std::string text = "LIBRARY BIG\nEXPORTS\n" + lines("h", Lines) + "; ORDSMITH_BEGIN:\n" +
                       lines("g", Lines) + ";  retired: early @999999\n" +
                       ModuleHeading("OLD.OBJ") + "\n" + "; ORDSMITH_BEGIN:\n";
    for (const char* module : {"A.OBJ", "B.OBJ", "C.OBJ"})
        text += ModuleHeading(module) + "\n" + lines(std::string_view(module, 1), Lines) +
                ";  retired: " + module + " @" + std::to_string(2 * Lines) + "\n";
    // Guards the purpose of the test: a shorter text might no longer be read in parts. Five runs
    // of 40000 lines of about 46 characters give some 9 million, well above the 4 MiB asked for.
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    CReferenceExports exports = ExportsOf(text);
    EXPECT_EQ(exports.Highest(), 999999u) << "a retired line before the last marker counts";
    EXPECT_EQ(exports.Modules(), (std::vector<std::string>{"A.OBJ", "B.OBJ", "C.OBJ"}));
    ASSERT_EQ(exports.ModuleExports().size(), 3 * Lines);
    // Samples the lines instead of checking all 120000. Index 40877, for example, is in module 1,
    // has the name made from "B" and 877, and has ordinal 878.
    for (std::size_t i = 0; i < 3 * Lines; i += 997) {
        const CReferenceExports::Listed& line = exports.ModuleExports()[i];
        EXPECT_EQ(line.m_nModule, i / Lines) << i;
        EXPECT_EQ(line.m_strName, nameOf(std::string_view("ABC").substr(i / Lines, 1), i % Lines))
            << i;
        EXPECT_EQ(line.m_nOrdinal, i % Lines + 1) << i;
    }
    ASSERT_EQ(exports.RetiredLines().size(), 3u);
    for (std::uint32_t m = 0; m < 3; ++m)
        EXPECT_EQ(exports.RetiredLines()[m].m_nModule, m);
    EXPECT_EQ(Found(exports, {nameOf("h", 17), nameOf("g", Lines - 1), nameOf("C", 5)}),
              (Ordinals{18, 40000, 6}))
        << "the lines before the last marker are the header's, in the ring";

    // As many entries, given beforehand and numbered side by side, asked
    // from the last line back.
    CEntryList list;
    // The condition compares before it decrements, so the body sees 119999 down to 0 and the
    // unsigned counter ends the loop correctly.
    for (std::size_t i = 3 * Lines; i-- > 0;) {
        const std::string name = nameOf(std::string_view("ABC").substr(i / Lines, 1), i % Lines);
        list.Add(name.data(), static_cast<int>(name.size()));
    }
    CReferenceExports listed(FilePtr(AnonymousFileWith(text)), {&list});
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_TRUE(listed.FindAround(*list[i])) << i;
        ASSERT_EQ(list[i]->GetOrdinal(), (3 * Lines - 1 - i) % Lines + 1) << i;
    }
}

} // namespace
