// COFF objects cut short or with header fields that point anywhere: the
// reader stops at the damage with error 10, keeps the names found before
// it, and never reads outside the file.
#include "objfile/CoffObjectFile.h"
#include "support/CoffBuilder.h"
#include "tests/objfile/ReaderFixture.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

bool IsPrefix(const Names& part, const Names& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

class CoffDamageTest : public ReaderFixture {
protected:
    // Header 20, sections 10, four records from 30, strings from 102: the
    // size field, then "_two_long_name" and its NUL at 120.
    static CoffObjectBuilder Sample() {
        return CoffObjectBuilder()
            .SectionData(std::string(10, '\xCC'))
            .Symbol("_one")
            .Symbol("_two_long_name")
            .Symbol("_static", 1, coff::Static)
            .Symbol("_three");
    }
    static inline const Names AllNames = {"_one", "_two_long_name", "_three"};

    ReadOutcome ReadCut(std::size_t length) {
        return ReadBytes<CCoffObjectFile>(Sample().Bytes().substr(0, length));
    }
};

TEST_F(CoffDamageTest, TheSampleIsWhole) {
    const std::string bytes = Sample().Bytes();
    ASSERT_EQ(bytes.size(), 121U);
    ASSERT_EQ(Sample().StringTableOffset(), 102U);
    const ReadOutcome outcome = ReadCut(bytes.size());
    EXPECT_EQ(outcome, Whole(AllNames));
}

TEST_F(CoffDamageTest, ACutKeepsTheNamesBeforeIt) {
    const std::pair<std::size_t, Names> cuts[] = {
        {0, {}},         {1, {}}, {19, {}}, // the header
        {47, {}},                           // the first record
        {48, {"_one"}},                     // the second record
        {101, {"_one"}},                    // the last record
        {102, {"_one"}},                    // no string table
        {106, {"_one"}},                    // only its size field
        {120, {"_one"}},                    // the long name's NUL
    };
    for (const auto& [length, names] : cuts) {
        const ReadOutcome outcome = ReadCut(length);
        EXPECT_EQ(outcome, Failed(names)) << length;
    }
}

TEST_F(CoffDamageTest, EveryCutEndsWithOneErrorAndAPrefixOfTheNames) {
    for (std::size_t length = 0; length < Sample().Bytes().size(); ++length) {
        const ReadOutcome outcome = ReadCut(length);
        EXPECT_FALSE(outcome.m_bOk) << length;
        EXPECT_TRUE(IsPrefix(outcome.m_names, AllNames)) << length;
        EXPECT_EQ(outcome.m_strOutput, FormatError(ShownName)) << length;
    }
}

// A long name is whole only with its NUL: one that the end of the file cuts
// short, at any length, is not kept, and the names before it are.
TEST_F(CoffDamageTest, ALongNameIsWholeOnlyWithItsNul) {
    for (const std::size_t length : {511, 600, 70000}) {
        const std::string name(length, 'n');
        const std::string object = CoffObjectBuilder().Symbol("_f").Symbol(name).Bytes();
        EXPECT_EQ(ReadBytes<CCoffObjectFile>(object),
                  (ReadOutcome{true, {"_f", name}, LongNameError(name)}))
            << length;
        const std::size_t nameAt = object.size() - length - 1;
        for (const std::size_t cut : {length, std::size_t{511}, std::size_t{1}}) {
            EXPECT_EQ(ReadBytes<CCoffObjectFile>(object.substr(0, nameAt + cut)), Failed({"_f"}))
                << length << " cut after " << cut;
        }
    }
}

// Symbols that name the bytes of a tail that no NUL ends (at its start or
// inside it), in file order and in another: the names before the first of
// them in table order are kept, and error 10.
TEST_F(CoffDamageTest, NamesOfATailWithoutNulEndTheNames) {
    const std::string whole = "_whole_long_name";
    const auto tail = static_cast<std::uint32_t>(4 + whole.size() + 1);
    const struct {
        std::vector<std::uint32_t> offsets;
        Names names;
    } cases[] = {
        {{4, tail, tail + 2, 4}, {whole, "_s0"}},
        {{4, tail + 2, 4, tail}, {whole, "_s0"}},
        {{4, 6, tail + 3, tail}, {whole, "_s0", "hole_long_name", "_s1"}},
        {{tail + 3, 4, tail}, {}},
    };
    for (const auto& c : cases) {
        CoffObjectBuilder object;
        object.StringTableBytes(whole + '\0' + "tail_without_nul");
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            object.SymbolAtOffset(c.offsets[i]).Symbol("_s" + std::to_string(i));
        EXPECT_EQ(ReadBytes<CCoffObjectFile>(object.Bytes()), Failed(c.names))
            << ::testing::PrintToString(c.offsets);
    }
}

TEST_F(CoffDamageTest, HeaderFieldsThatPointPastTheEnd) {
    struct Case {
        const char* what;
        CoffObjectBuilder object;
        Names names;
    };
    const Case cases[] = {
        {"symbol table past the end",
         CoffObjectBuilder().Symbol("_f").SymbolTablePointer(0xFFFFFFF0),
         {}},
        {"one record more than the file holds",
         CoffObjectBuilder().Symbol("_f").Symbol("_g").SymbolCount(3).StringTableBytes(""),
         {"_f", "_g"}},
        {"a long name's offset past the end",
         CoffObjectBuilder().Symbol("_f").SymbolAtOffset(0xFFFFFFFF).Symbol("_g"),
         {"_f"}},
        {"a long name's offset just past the end",
         CoffObjectBuilder().Symbol("_f").SymbolAtOffset(4).Symbol("_g"),
         {"_f"}},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome = ReadBytes<CCoffObjectFile>(c.object.Bytes());
        EXPECT_EQ(outcome, Failed(c.names)) << c.what;
    }
}

// 0xFFFFFFFF records: the walk runs on through the string table (whose
// bytes here pass no test) and ends at the end of the file.
TEST_F(CoffDamageTest, AHugeSymbolCountEndsAtTheEndOfTheFile) {
    const ReadOutcome outcome = ReadBytes<CCoffObjectFile>(
        CoffObjectBuilder().Symbol("_f").Symbol("_g").SymbolCount(0xFFFFFFFF).Bytes());
    EXPECT_EQ(outcome, Failed({"_f", "_g"}));
}

// A symbol table offset that would wrap around in 32-bit arithmetic from a
// member's position must not land back inside the file.
TEST_F(CoffDamageTest, OffsetsDoNotWrapAroundFromTheObjectsStart) {
    const std::string object = CoffObjectBuilder().Symbol("_f").Bytes();
    std::string prefix(4096, '\0');
    // A record at 16 that would pass, reached only by wrapping.
    const std::string wrapped = CoffObjectBuilder().Symbol("_wrap").Bytes().substr(20, 18);
    prefix.replace(16, wrapped.size(), wrapped);
    const std::string bytes =
        prefix +
        CoffObjectBuilder().Symbol("_f").SymbolTablePointer(0xFFFFFFFFU - 4096U + 17U).Bytes();
    const ReadOutcome outcome = ReadBytes<CCoffObjectFile>(bytes, prefix.size());
    EXPECT_EQ(outcome, Failed({}));
}

} // namespace
