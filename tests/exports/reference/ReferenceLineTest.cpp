/*
 * Checks the reading of single reference lines against tables: export lines with their name,
 * internal name, ordinal and keywords, and retired lines, which are comments of a fixed form. Two
 * tests tie this reading to its neighbours. An ordinal read here must equal the one the ring
 * search's MatchLine reads, and a retired line that RetiredLineText writes must come back
 * unchanged through ReadRetiredLine while the export readers pass over it.
 */
#include "exports/reference/ReferenceLine.h"

#include "exports/reference/ReferenceSearch.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Joins the keywords into the one byte that CReferenceLine keeps in m_nKeywords. The tests compare
// the whole byte, so a keyword read by mistake fails as surely as one left out.
constexpr std::uint8_t Bits(std::initializer_list<ExportKeyword> keywords) {
    std::uint8_t bits = 0;
    for (const ExportKeyword k : keywords)
        bits |= static_cast<std::uint8_t>(k);
    return bits;
}

// When m_name is empty the line must be refused, and the other fields of the row are not looked
// at.
struct LineCase {
    const char* m_pLine;
    std::optional<std::string> m_name; // none: no export line
    std::string m_strInternal;
    settings::Ordinal m_nOrdinal;
    std::uint8_t m_nKeywords;
};

// What the program, hand edits and other tools' .DEF files hold.
const LineCase LineForms[] = {
    {"  alpha @2 NONAME", "alpha", "", 2, Bits({ExportKeyword::NoName})},
    {"  counter @7 NONAME DATA", "counter", "", 7,
     Bits({ExportKeyword::NoName, ExportKeyword::Data})},
    {"name = internal @41", "name", "internal", 41, 0},
    {"name=internal @41", "name", "internal", 41, 0},
    {"name =internal @41", "name", "internal", 41, 0},
    {"  Func = _Func@8 @3", "Func", "_Func@8", 3, 0},
    {"  mul = @mul@8 @4 NONAME", "mul", "@mul@8", 4, Bits({ExportKeyword::NoName})},
    {"name @ 41", "name", "", 41, 0},
    {"name @41 NONAME DATA PRIVATE", "name", "", 41,
     Bits({ExportKeyword::NoName, ExportKeyword::Data, ExportKeyword::Private})},
    {"name @41 CONSTANT", "name", "", 41, Bits({ExportKeyword::Constant})},
    {"  WEP @1 RESIDENTNAME", "WEP", "", 1, Bits({ExportKeyword::ResidentName})},
    {"\"name\" @41", "name", "", 41, 0},
    {"  \"DATA\" @5 NONAME DATA", "DATA", "", 5,
     Bits({ExportKeyword::NoName, ExportKeyword::Data})},
    {"\"has blank\"@6", "has blank", "", 6, 0},
    {"name @41 ; a note @99 DATA", "name", "", 41, 0},
    {"\tname\t@41\tNONAME", "name", "", 41, Bits({ExportKeyword::NoName})},
    {"  name @41 NONAME\r", "name", "", 41, Bits({ExportKeyword::NoName})},
    {"  ??$Twice@H@@YAHH@Z note @40", "??$Twice@H@@YAHH@Z", "", 40, 0},
    {"  _gone note @41", "_gone", "", 41, 0},
    {"  _sub@8 @ 77", "_sub@8", "", 77, 0},
    {"EXPORTS name @9", "name", "", 9, 0},
    {"  name @-1", "name", "", static_cast<settings::Ordinal>(-1), 0},
    {"  NONAME @3", "NONAME", "", 3, 0},
    // No export line: no ordinal, a statement, a comment, an open quote.
    {"  name", std::nullopt, "", 0, 0},
    {"  name @", std::nullopt, "", 0, 0},
    {"  name @x", std::nullopt, "", 0, 0},
    {"  name @0", std::nullopt, "", 0, 0},
    {"  name@41", std::nullopt, "", 0, 0},
    {"  name =internal@41", std::nullopt, "", 0, 0}, // a decorated internal name
    {"  name ; @41", std::nullopt, "", 0, 0},
    {"; name @41", std::nullopt, "", 0, 0},
    {";  retired: name @41", std::nullopt, "", 0, 0},
    {"LIBRARY name @4", std::nullopt, "", 0, 0},
    {"HEAPSIZE 1024 @4", std::nullopt, "", 0, 0},
    {"DATA @2 NONAME", std::nullopt, "", 0, 0},
    {"EXPORTS", std::nullopt, "", 0, 0},
    {"\"open @41", std::nullopt, "", 0, 0},
    {"\"\" @41", std::nullopt, "", 0, 0},
    {"  @3", std::nullopt, "", 0, 0},
    {"", std::nullopt, "", 0, 0},
};

// An ordinal needs a blank before it unless the name is quoted: "name@41" is refused, while "\"has
// blank\"@6" gives 6. In "mul = @mul@8 @4" the first word with "@" is the internal name, and 4 is
// the ordinal. Quotes also turn a statement word into a name: "DATA @2 NONAME" is refused, but
// "\"DATA\" @5" exports DATA.
TEST(ReferenceLine, ExportLineForms) {
    for (const LineCase& c : LineForms) {
        const std::optional<CReferenceLine> line = ReadExportLine(c.m_pLine);
        ASSERT_EQ(line.has_value(), c.m_name.has_value()) << c.m_pLine;
        // The assertion above has shown that both sides agree, so a missing line here is an
        // expected refusal.
        if (!line)
            continue;
        EXPECT_EQ(line->m_strName, *c.m_name) << c.m_pLine;
        EXPECT_EQ(line->m_strInternal, c.m_strInternal) << c.m_pLine;
        EXPECT_EQ(line->m_nOrdinal, c.m_nOrdinal) << c.m_pLine;
        EXPECT_EQ(line->m_nKeywords, c.m_nKeywords) << c.m_pLine;
    }
    EXPECT_TRUE(ReadExportLine("  x @3 NONAME DATA")->Has(ExportKeyword::Data));
    EXPECT_FALSE(ReadExportLine("  x @3 NONAME")->Has(ExportKeyword::Data));
}

// Where the ring search finds a line by its first word followed by a blank,
// with no "=" after it, it reads the same ordinal as the one reading.
TEST(ReferenceLine, AgreesWithTheRingSearchOnTheLineName) {
    // Some rows have values that two parsers could easily read differently: a negative number, one
    // too large for 32 bits, and "x y@2 @5", where "y@2" is no ordinal and both must go on to 5.
    const char* const lines[] = {
        "  alpha @2 NONAME", "alpha @ 7",           "  _sub@8 @ 77",
        "  x y@2 @5",        "  bump @100 NONAME",  "  a note @41 ; @9",
        "  n @-3",           "  n @4294967297",     "  ??0A@@QAE@XZ @3",
        "  t  @  12 DATA",   "  w @1 RESIDENTNAME",
    };
    for (const char* text : lines) {
        const std::optional<CReferenceLine> line = ReadExportLine(text);
        ASSERT_TRUE(line) << text;
        // MatchLine gets the line without its comment and with a blank in front, so a row such as
        // "alpha @ 7", which starts in the first column, has a blank before its name like the
        // others.
        std::string piece(1, ' ');
        piece += CutComment(text);
        const std::optional<std::uint32_t> searched =
            CReferenceSearch::MatchLine(piece, CReferenceSearch::Key(line->m_strName), "");
        ASSERT_TRUE(searched) << text;
        // The search returns 32 bits, so its value is cast to Ordinal before the comparison;
        // otherwise the row with @-3 could differ by type alone.
        EXPECT_EQ(static_cast<settings::Ordinal>(*searched), line->m_nOrdinal) << text;
    }
}

// The form is strict, so that other comments are not taken for retired lines: ";" in the first
// column, "retired:" in small letters, and a blank behind the colon. The blanks between ";" and
// the word may vary. As with export lines, the ordinal may not be 0, and text behind a second ";"
// is dropped.
TEST(ReferenceLine, RetiredLines) {
    struct Case {
        const char* m_pLine;
        std::optional<std::string> m_name;
        settings::Ordinal m_nOrdinal;
    } cases[] = {
        {";  retired: gone @282", "gone", 282},
        {"; retired: gone @282", "gone", 282},
        {";\tretired:\t_sub@8 @5", "_sub@8", 5},
        {";  retired: \"has blank\" @6", "has blank", 6},
        {";  retired: gone @282 ; why", "gone", 282},
        {"  ;  retired: gone @282", std::nullopt, 0}, // a /V comment's place
        {";  retired::f() @3", std::nullopt, 0},      // a Borland declaration
        {";  retired:gone @3", std::nullopt, 0},
        {";  retired: gone", std::nullopt, 0},
        {";  retired: gone @0", std::nullopt, 0},
        {"  gone @282", std::nullopt, 0},
        {";  Retired: gone @282", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<CReferenceLine> line = ReadRetiredLine(c.m_pLine);
        ASSERT_EQ(line.has_value(), c.m_name.has_value()) << c.m_pLine;
        if (line) {
            EXPECT_EQ(line->m_strName, *c.m_name) << c.m_pLine;
            EXPECT_EQ(line->m_nOrdinal, c.m_nOrdinal) << c.m_pLine;
        }
    }
}

// The names are those that would be misread if written bare: with a blank, a tab, "=" or a quote
// inside, equal to a statement word, or looking like an ordinal as "@3" does. The plain and
// decorated names among them must survive as well.
TEST(ReferenceLine, RetiredLinesAreReadBack) {
    EXPECT_EQ(RetiredLineText("gone", 282), ";  retired: gone @282");
    EXPECT_EQ(RetiredLineText("has blank", 6), ";  retired: \"has blank\" @6");
    const char* const names[] = {"gone", "_sub@8",  "@mul@8", "has blank", "a=b",
                                 "DATA", "EXPORTS", "x\"y",   "@3",        "tab\there"};
    for (const char* name : names) {
        const std::string text = RetiredLineText(name, 4000);
        const std::optional<CReferenceLine> line = ReadRetiredLine(text);
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(line->m_strName, name) << text;
        EXPECT_EQ(line->m_nOrdinal, 4000u) << text;
        EXPECT_FALSE(ReadExportLine(text)) << "a comment to every reader of export lines";
        std::string piece(1, ' ');
        piece += CutComment(text);
        // A match here would give a new entry the ordinal of a name that is retired.
        EXPECT_FALSE(CReferenceSearch::MatchLine(piece, CReferenceSearch::Key(name), ""))
            << "the ring search passes over it";
    }
}

// This judges the form and not the value: "@0" is an ordinal word, although a line with it is
// refused. A sign is allowed but needs a digit behind it. "@mul@8" must fail, or the decorated
// name in "mul = @mul@8 @4" would be taken for the ordinal.
TEST(ReferenceLine, OrdinalWords) {
    for (const char* word : {"@1", "@12", "@-1", "@+7", "@0"})
        EXPECT_TRUE(IsOrdinalWord(word)) << word;
    for (const char* word : {"@", "@x", "@-", "@mul@8", "1", "", "x@1"})
        EXPECT_FALSE(IsOrdinalWord(word)) << word;
}

} // namespace
