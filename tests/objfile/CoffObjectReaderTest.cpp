/*
 * Builds small COFF objects in memory, reads them with CCoffObjectFile and compares the names, the
 * success flag and the printed text with what the symbol table should give. The bytes usually go
 * from CoffObjectBuilder through Read into a ReadOutcome. Names of up to 8 characters sit in the
 * symbol record itself, longer ones in the string table behind the symbols, and much of the
 * checking concerns the second kind: offsets, order, length and sharing. One test drives a reader
 * directly, as it needs the addresses of the names.
 */
#include "objfile/CoffObjectFile.h"
#include "support/CoffBuilder.h"
#include "tests/objfile/ReaderFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class CoffObjectReaderTest : public ReaderFixture {
protected:
    ReadOutcome Read(const CoffObjectBuilder& object, std::uint64_t start = 0) {
        return ReadBytes<CCoffObjectFile>(object.Bytes(), start);
    }
};

TEST_F(CoffObjectReaderTest, ExportsExternalSymbolsDefinedInASection) {
    struct Case {
        std::int16_t section;
        std::uint8_t storageClass;
        bool exported;
    };
    // Two conditions must hold at once: a section number above 0 when read as a signed 16-bit
    // value, and the storage class External. 0x7FFF is the highest such number; the next pattern,
    // 0x8000, is already negative. Each refused row breaks just one of the two, so a reader that
    // tests only the other is caught.
    const Case cases[] = {
        {1, coff::External, true},
        {2, coff::External, true}, // data in a data section
        {0x7FFF, coff::External, true},
        {coff::Undefined, coff::External, false}, // undefined or common
        {coff::Absolute, coff::External, false},
        {coff::Debug, coff::External, false},
        {-32768, coff::External, false}, // 0x8000 is negative
        {-257, coff::External, false},   // 0xFEFF too, though today's rules read it as a section
        {1, coff::Static, false},
        {1, coff::Label, false},
        {1, coff::Function, false},
        {1, coff::File, false},
        {1, coff::WeakExternal, false},
        {1, 0, false},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome =
            Read(CoffObjectBuilder().Symbol("_f", c.section, c.storageClass));
        EXPECT_TRUE(outcome.m_bOk);
        // The braces turn the 8-bit class into an int, as the stream would otherwise print it as a
        // character.
        EXPECT_EQ(outcome.m_names, c.exported ? Names{"_f"} : Names{})
            << c.section << " " << int{c.storageClass};
        EXPECT_EQ(outcome.m_strOutput, "");
    }
}

// The list is neither sorted nor cleared of doubles: _b comes out twice, in its two places, and
// only _undef with section 0 drops out, so six symbols give five names.
TEST_F(CoffObjectReaderTest, KeepsSymbolTableOrderAndDuplicates) {
    const ReadOutcome outcome = Read(CoffObjectBuilder()
                                         .Symbol("_b", 1)
                                         .Symbol("_undef", 0)
                                         .Symbol("?Create@CMyWnd@@QAEHXZ", 1)
                                         .Symbol("_a", 3)
                                         .Symbol("_b", 2)
                                         .Symbol("_DllMain@12", 1));
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, (Names{"_b", "?Create@CMyWnd@@QAEHXZ", "_a", "_b", "_DllMain@12"}));
}

TEST_F(CoffObjectReaderTest, AcceptsTheFourMachinesOnly) {
    const std::pair<std::uint16_t, bool> machines[] = {
        {coff::I386, true},   {coff::R3000, true}, {coff::R4000, true}, {coff::Alpha, true},
        {coff::Amd64, false}, {0x0000, false},     {0x5A4D, false},     {0x01C0, false},
    };
    for (const auto& [machine, accepted] : machines) {
        const ReadOutcome outcome = Read(CoffObjectBuilder().Machine(machine).Symbol("_f"));
        EXPECT_EQ(outcome.m_bOk, accepted) << machine;
        EXPECT_EQ(outcome.m_names, accepted ? Names{"_f"} : Names{}) << machine;
        EXPECT_EQ(outcome.m_strOutput, accepted ? "" : FormatError(ShownName)) << machine;
    }
}

TEST_F(CoffObjectReaderTest, ShortNamesEndAtTheirFirstNulOrFillTheField) {
    // The field holds 8 bytes and has no NUL when full, so a search for one must stop at the
    // field's end. The last name is built with an explicit length of 8, because a plain literal
    // would end at its NUL.
    const ReadOutcome outcome = Read(CoffObjectBuilder()
                                         .Symbol("_abcdefg") // 8 characters, no NUL
                                         .Symbol("_foo")
                                         .Symbol("x")
                                         .Symbol(std::string("_a\0bcdef", 8)));
    EXPECT_EQ(outcome.m_names, (Names{"_abcdefg", "_foo", "x", "_a"}));
}

TEST_F(CoffObjectReaderTest, LongNamesComeFromTheStringTable) {
    const std::string nine = "_ninechar";
    const ReadOutcome outcome = Read(CoffObjectBuilder()
                                         .Symbol(nine)
                                         .LongSymbol("_s") // short, but in the table
                                         .Symbol("?Draw@CView@@UAEXPAVCDC@@@Z"));
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, (Names{nine, "_s", "?Draw@CView@@UAEXPAVCDC@@@Z"}));
}

TEST_F(CoffObjectReaderTest, LongNameOffsetsCountFromTheSizeField) {
    // Offset 4 is the first name; 6 is inside it; 3 takes in the size
    // field's high byte, which is 0, so the name is empty.
    const ReadOutcome outcome = Read(CoffObjectBuilder()
                                         .LongSymbol("_first_name", 0)
                                         .SymbolAtOffset(4)
                                         .SymbolAtOffset(6)
                                         .SymbolAtOffset(3));
    // Four symbols give three names: the first was added with section 0, so it only puts its text
    // into the table. With its underscore at 4, offset 6 falls on the i, hence irst_name. An empty
    // name still makes an entry.
    EXPECT_EQ(outcome.m_names, (Names{"_first_name", "irst_name", ""}));
}

TEST_F(CoffObjectReaderTest, NamesOfAnyOrderInTheStringTableKeepTableOrder) {
    CoffObjectBuilder object;
    Names expected;
    // Long and short names alternate, so the result is right only if names fetched from the table
    // end up between those that come from the records.
    for (int i = 0; i < 50; ++i) {
        expected.push_back("_function_number_" + std::to_string(i));
        object.Symbol(expected.back());
        object.Symbol("_s" + std::to_string(i));
        expected.push_back("_s" + std::to_string(i));
    }
    const ReadOutcome outcome = Read(object.ReverseStringTable());
    EXPECT_EQ(outcome.m_names, expected);
}

TEST_F(CoffObjectReaderTest, OverlongNamesAreReportedInTableOrderAndKept) {
    const std::string n127(127, 'a');
    const std::string n128 = std::string(127, 'b').insert(0, 1, '_');
    const std::string n200 = std::string(199, 'c').insert(0, 1, '_');
    const ReadOutcome outcome =
        Read(CoffObjectBuilder().Symbol(n128).Symbol(n127).Symbol(n200).ReverseStringTable());
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, (Names{n128, n127, n200}));
    // 127 characters pass without a message, 128 do not. In the reversed table n200 lies ahead of
    // n128, yet its message comes second. The messages do not fail the read.
    EXPECT_EQ(outcome.m_strOutput, LongNameError(n128) + LongNameError(n200));
}

// A long name is read whole up to its NUL, however long (past a window too),
// with the string table in the symbols' order and in another.
TEST_F(CoffObjectReaderTest, LongNamesAreReadWhole) {
    Names names;
    std::string errors;
    char letter = 'a';
    // Each name has its own letter and closes with $, so one that is cut short or pieced together
    // wrongly cannot equal the expected one. All four are longer than 127 characters, so each adds
    // a message.
    for (const std::size_t length : {511, 512, 600, 70000}) {
        names.push_back(std::string(length - 1, letter++) + "$");
        errors += LongNameError(names.back());
    }
    for (const bool reverse : {false, true}) {
        CoffObjectBuilder object;
        for (const std::string& name : names)
            object.Symbol(name).Symbol("_s" + std::to_string(name.size()));
        if (reverse)
            object.ReverseStringTable();
        const ReadOutcome outcome = Read(object);
        EXPECT_TRUE(outcome.m_bOk) << reverse;
        EXPECT_EQ(outcome.m_names, (Names{names[0], "_s511", names[1], "_s512", names[2], "_s600",
                                          names[3], "_s70000"}))
            << reverse;
        EXPECT_EQ(outcome.m_strOutput, errors) << reverse;
    }
}

TEST_F(CoffObjectReaderTest, AuxiliaryRecordsAreTestedLikeAnyRecord) {
    // A function's definition record (zeros) and a file record's name do
    // not pass; a record that looks like an external definition does.
    std::string lookalike = "_aux";
    // Laid out as a symbol record: 8 bytes of name (_aux and four NULs), 4 of value, then section
    // 1, type 0 and class 2, External. That fills bytes 0 to 16 of the record's 18.
    lookalike.resize(12, '\0');
    lookalike += std::string("\x01\x00\x00\x00\x02", 5);
    // In the source path, byte 16, where a symbol has its class, is the letter d (0x64) and not 2.
    // A reader that stepped over auxiliary records would lose _aux from the list.
    const ReadOutcome outcome = Read(CoffObjectBuilder()
                                         .Symbol("_f")
                                         .Aux()
                                         .Symbol(".file", coff::Debug, coff::File)
                                         .Aux("source/shapes_and_more.cpp")
                                         .Symbol("_g")
                                         .Aux(lookalike));
    EXPECT_EQ(outcome.m_names, (Names{"_f", "_g", "_aux"}));
}

TEST_F(CoffObjectReaderTest, NamesAreKeptByteForByte) {
    // These 7 bytes stay in the record, while highLong goes through the string table: both routes
    // must leave bytes above 0x7F unconverted.
    const std::string high = "_caf\xE9\x80\xFF";
    const std::string highLong = "?\xC4\xD6\xDC@@YAXXZ_long";
    const ReadOutcome outcome = Read(CoffObjectBuilder().Symbol(high).Symbol(highLong));
    EXPECT_EQ(outcome.m_names, (Names{high, highLong}));
}

TEST_F(CoffObjectReaderTest, AnEmptySymbolTableGivesNoEntries) {
    const ReadOutcome outcome = Read(CoffObjectBuilder());
    EXPECT_EQ(outcome, Whole({}));
}

TEST_F(CoffObjectReaderTest, TheSymbolTableMayLieAnywhereBehindTheHeader) {
    const ReadOutcome outcome =
        Read(CoffObjectBuilder().SectionData(std::string(301, '\x90')).Symbol("_long_name_f"));
    EXPECT_EQ(outcome.m_names, (Names{"_long_name_f"}));
}

TEST_F(CoffObjectReaderTest, OffsetsCountFromTheObjectsStartInTheFile) {
    // As for a library member: the object begins at the input's position.
    const std::string object = CoffObjectBuilder().Symbol("_short").Symbol("_a_long_name").Bytes();
    // The object's own offsets take no account of the 1001 bytes before it. The reader has to add
    // its start to them, or it would look for both tables 1001 bytes too early.
    const ReadOutcome outcome =
        ReadBytes<CCoffObjectFile>(std::string(1001, '\x4c') + object, 1001);
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, (Names{"_short", "_a_long_name"}));
}

// More symbols and names than a window holds, the string table in another
// order than the symbols: every name is read, once and right.
// Symbols that name the same bytes of the string table (one string, or its
// suffixes) share one copy of them, so that n symbols naming one long string
// cost the string once, not n times: with the offsets in file order and in
// another, by the old rules and by today's.
TEST_F(CoffObjectReaderTest, NamesOfTheSameStringTableBytesShareOneCopy) {
    const std::string first = "?SharedName@CSomeClass@@QAEXXZ";
    const std::string second = "?OtherName@CSomeClass@@QAEXXZ";
    // Offset of character skip in the first or second string. The strings begin after the 4-byte
    // size field, and first takes 30 characters and a NUL: at(0, 11) is 15, at(1, 0) is 35 and
    // at(1, 5) is 40.
    const auto at = [&](std::size_t part, std::size_t skip) {
        return static_cast<std::uint32_t>(4 + (part == 0 ? 0 : first.size() + 1) + skip);
    };
    // In the second order a suffix comes before its whole string, so a copy begun at the first
    // offset met would lack the front that a later symbol needs.
    const std::vector<std::vector<std::uint32_t>> orders = {
        {at(0, 0), at(0, 0), at(0, 1), at(0, 11), at(1, 0), at(1, 0), at(1, 5)},
        {at(1, 5), at(0, 11), at(0, 0), at(1, 0), at(0, 1), at(0, 0), at(1, 0)},
    };
    for (const CRunRules rules : {CRunRules{}, CRunRules{.m_bToday = true}}) {
        for (const std::vector<std::uint32_t>& offsets : orders) {
            CoffObjectBuilder object;
            object.StringTableBytes(first + '\0' + second + '\0');
            for (const std::uint32_t offset : offsets)
                object.SymbolAtOffset(offset).Symbol("_short");
            const std::string bytes = object.Bytes();
            // Made here and not through Read, since a ReadOutcome holds strings of its own and the
            // test must see where the entries' characters lie.
            const std::unique_ptr<CObjectFile> reader =
                MakeReader(SourceFormat::CoffObject, CFileName{"input.obj", ShownName}, rules);
            CBinaryInput in(AsBytes(bytes));
            CEntryList entries;
            CDiagnosticList diagnostics;
            ASSERT_TRUE(reader->ReadStream(in, entries, diagnostics));
            ASSERT_EQ(entries.size(), 2 * offsets.size());
            // Where each string's copy ends: every name of it ends there.
            std::array<const char*, 2> ends{};
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                const std::size_t part = offsets[i] < at(1, 0) ? 0 : 1;
                const std::string& text = part == 0 ? first : second;
                // Even entries are the names from the string table, odd ones the _short added
                // after each.
                const std::string_view name = entries[2 * i]->GetName();
                EXPECT_EQ(name, std::string_view(text).substr(offsets[i] - at(part, 0)));
                if (ends[part] == nullptr)
                    ends[part] = name.data() + name.size();
                // Suffixes begin at different addresses but finish at the same one, so an equal
                // end shows a shared copy where equal starts could not.
                EXPECT_EQ(name.data() + name.size(), ends[part])
                    << "symbol " << i << " has a copy of its own" << (rules.m_bToday ? ", /N" : "");
                EXPECT_EQ(entries[2 * i + 1]->GetName(), "_short");
            }
            // Both strings close with Name@CSomeClass@@QAEXXZ, but in different bytes of the
            // table: sharing goes by position, not by equal text.
            EXPECT_NE(ends[0], ends[1]);
        }
    }
}

TEST_F(CoffObjectReaderTest, TablesLargerThanAWindowAreReadWhole) {
    CoffObjectBuilder object;
    Names expected;
    // 24,000 records of 18 bytes make 432,000 bytes of symbols. The static ones are not exported,
    // but from _static10 on their names are too long for the record and lie in the string table
    // among the wanted ones.
    for (int i = 0; i < 12000; ++i) {
        object.Symbol("_static" + std::to_string(i), 1, coff::Static);
        expected.push_back("?Method" + std::to_string(i) + "@CSomeClass@@QAEXXZ");
        object.Symbol(expected.back());
    }
    const ReadOutcome outcome = Read(object.ReverseStringTable());
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, expected);
}

} // namespace
