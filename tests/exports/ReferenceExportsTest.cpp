/*
 * Checks the parsing of export lines, first line by line through ParseLine and then over whole
 * texts. A line counts only when a name is followed by an ordinal ahead of any semicolon. The
 * whole-text tests keep two results apart: the highest ordinal over all export lines, and the list
 * of exports that belong to modules.
 */
#include "exports/ReferenceExports.h"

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
