// The readers under today's rules (/N, and /Win64 for x64 and ARM64): every
// fixture of tests/data/coff64 read as the program reads it, its names and
// data marks against its facts file, and what it passes over; made-up
// objects for what no tool here writes.
#include "objfile/FormatProbe.h"
#include "objfile/ObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "platform/Diagnostic.h"
#include "platform/InputFile.h"
#include "support/CoffBuilder.h"
#include "support/FixtureFacts.h"
#include "support/InProcess.h"
#include "support/LittleEndian.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Reads objects and libraries from files on disk: ReadToday picks a format from the leading bytes,
// makes a reader for it under the same rules, and returns names with data marks plus the
// diagnostics. The table test compares these with FixtureRows and the facts files under both sets
// of rules. The made-up tests build their bytes, write them to a file through
// TodayMadeUpTest::Read and then take the same path, so the format test runs on them too. One test
// also calls the OMF reader's ReadPubdef directly on a record in memory.
constexpr CRunRules Win32Today{true, false};
constexpr CRunRules Win64Today{true, true};

struct NameMark {
    std::string m_strName;
    bool m_bData = false;

    bool operator==(const NameMark&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const NameMark& mark) {
        return out << mark.m_strName << (mark.m_bData ? " DATA" : "");
    }
};

struct TodayOutcome {
    SourceFormat m_eFormat = SourceFormat::None;
    std::vector<NameMark> m_names;
    std::vector<CDiagnostic> m_diagnostics;
};

// The file read as the program reads it: its format test and its reader,
// both under `rules`.
TodayOutcome ReadToday(const std::string& path, const CRunRules& rules) {
    TodayOutcome outcome;
    outcome.m_eFormat = TestFormats(ReadLeadingBytes(path, LeadingByteCount), rules);
    // The path says where the file lies, while IN.OBJ is the name shown in messages. Passed and
    // the expected errors use that same name, so whole diagnostics can be compared.
    const std::unique_ptr<CObjectFile> reader =
        MakeReader(outcome.m_eFormat, CFileName{path, "IN.OBJ"}, rules);
    // Without a reader the outcome keeps the format but holds no diagnostic, not even error 10. A
    // test that expects an error here therefore also proves that a reader was made.
    if (!reader)
        return outcome;
    CDiagnosticList diagnostics;
    reader->Read(diagnostics);
    for (const auto& entry : reader->GetEntries())
        outcome.m_names.push_back({std::string(entry->GetName()), entry->IsData()});
    outcome.m_diagnostics = diagnostics.Get();
    return outcome;
}

// The counts stand in the order import members, bitcode objects, objects of another machine,
// anonymous objects: {1, 0, 2, 1} is one import member, no bitcode, two foreign objects and one
// anonymous one.
CDiagnostic Passed(int code, std::array<int, PassedKinds> counts) {
    return CDiagnostic::WithCounts(code, "IN.OBJ", {counts.begin(), counts.end()});
}

// Whose objects a fixture holds: the names of the target's objects are read.
enum class Holds { X86, Win64, Nothing };

struct FixtureRow {
    const char* m_pszFixture;
    Holds m_eHolds;
    // What each target passes over, by PassedOverKind.
    std::array<int, PassedKinds> m_win32;
    std::array<int, PassedKinds> m_win64;
    bool m_bImportLibrary = false;
};

// For x64.lib, {0, 0, 2, 0} and {} say that /N passes over two foreign objects and /Win64 gives no
// diagnostic, since empty braces set all counts to zero.
const FixtureRow FixtureRows[] = {
    {"arm64-cdata.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"arm64-shapes.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"arm64.lib", Holds::Win64, {0, 0, 2, 0}, {}},
    {"arm64ec-cdata.obj", Holds::Win64, {0, 0, 1, 0}, {}}, // clang 14 writes 0xAA64
    {"armnt-cdata.obj", Holds::Nothing, {0, 0, 1, 0}, {0, 0, 1, 0}},
    {"asm64.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"big.lib", Holds::Win64, {0, 0, 2, 0}, {}},
    // Ordinary objects of .idata$ sections: an import library for both.
    {"gnu-imports64.lib", Holds::Nothing, {4, 0, 0, 0}, {4, 0, 0, 0}, true},
    // Descriptor objects and short import members.
    {"imports64.lib", Holds::Nothing, {5, 0, 0, 0}, {5, 0, 0, 0}, true},
    {"mingw-big.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"mingw-cdata.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"mingw-shapes.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"mixed.lib", Holds::Win64, {0, 1, 1, 0}, {0, 1, 0, 0}},
    {"wrapped-lto.obj", Holds::Nothing, {0, 1, 0, 0}, {0, 1, 0, 0}},
    {"x64-cdata-big.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"x64-cdata.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"x64-lto.obj", Holds::Nothing, {0, 1, 0, 0}, {0, 1, 0, 0}},
    {"x64-shapes.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"x64-vectors.obj", Holds::Win64, {0, 0, 1, 0}, {}},
    {"x64.lib", Holds::Win64, {0, 0, 2, 0}, {}},
    {"x86-cdata.obj", Holds::X86, {}, {0, 0, 1, 0}},
    {"x86-shapes.obj", Holds::X86, {}, {0, 0, 1, 0}},
};

// Every public symbol of the facts, member after member, marked data when
// its section holds no code.
std::vector<NameMark> FactNames(const std::string& fixture) {
    std::vector<NameMark> names;
    // Order is kept and duplicates stay, because the caller compares whole vectors: the reader
    // must give the same names in the same sequence.
    for (const FactPiece& piece : ReadFacts(fixture)) {
        for (const FactSymbol& symbol : piece.m_symbols)
            names.push_back({symbol.m_strName, !symbol.m_bCode});
    }
    return names;
}

TEST(TodayReaderTest, EveryFixtureGivesItsFactsAndPassesOverWhatIsNotTheDlls) {
    std::size_t covered = 0;
    for (const FixtureRow& row : FixtureRows) {
        ++covered;
        for (const bool win64 : {false, true}) {
            const TodayOutcome outcome =
                ReadToday(Coff64Path(row.m_pszFixture), win64 ? Win64Today : Win32Today);
            const std::string what = std::string(row.m_pszFixture) + (win64 ? " /Win64" : " /N");
            EXPECT_NE(outcome.m_eFormat, SourceFormat::None) << what;
            // Holds::Nothing equals neither choice, so such a row expects no names for both
            // targets. For x86-cdata.obj this is true with /N and false with /Win64.
            const bool read = row.m_eHolds == (win64 ? Holds::Win64 : Holds::X86);
            EXPECT_EQ(outcome.m_names, read ? FactNames(row.m_pszFixture) : std::vector<NameMark>{})
                << what;
            const std::array<int, PassedKinds>& counts = win64 ? row.m_win64 : row.m_win32;
            std::vector<CDiagnostic> expected;
            if (counts != std::array<int, PassedKinds>{})
                expected.push_back(
                    Passed(row.m_bImportLibrary ? WarnImportLibrary : WarnPassedOver, counts));
            EXPECT_EQ(outcome.m_diagnostics, expected) << what;
        }
    }
    // The loop sees only fixtures that have a row; the count catches one added to the fixture list
    // without a row.
    EXPECT_EQ(covered, Coff64Fixtures().size());
}

// The table test expects these four files to be recognised for both targets; with default rules
// the format test itself must refuse them.
TEST(TodayReaderTest, WithoutTheRulesTodaysObjectsStayError10) {
    for (const char* fixture : {"x64-cdata.obj", "mingw-big.obj", "x64-lto.obj", "armnt-cdata.obj"})
        EXPECT_EQ(ReadToday(Coff64Path(fixture), {}).m_eFormat, SourceFormat::None) << fixture;
}

// Commons and data are marked; code is not, whatever its type says.
TEST(TodayReaderTest, DataMarksOfOneObject) {
    const std::vector<NameMark> names = ReadToday(Coff64Path("x64-cdata.obj"), Win64Today).m_names;
    for (const NameMark& mark :
         {NameMark{"greeting", false}, NameMark{"counter", true}, NameMark{"zeroed", true},
          NameMark{"shared_common", true}, NameMark{"limits", true}})
        EXPECT_NE(std::find(names.begin(), names.end(), mark), names.end()) << mark;
    const std::vector<NameMark> asm64 = ReadToday(Coff64Path("asm64.obj"), Win64Today).m_names;
    EXPECT_EQ(asm64, (std::vector<NameMark>{{"asm_function", false}, {"asm_variable", true}}));
}

// The names alone: the builder's objects have no true section headers, so
// their marks mean nothing.
std::vector<std::string> NamesOf(const TodayOutcome& outcome) {
    std::vector<std::string> names;
    for (const NameMark& mark : outcome.m_names)
        names.push_back(mark.m_strName);
    return names;
}

class TodayMadeUpTest : public InScratchFolder {
protected:
    TodayOutcome Read(const std::string& bytes, const CRunRules& rules = Win32Today) {
        WriteText("made.obj", bytes);
        return ReadToday("made.obj", rules);
    }
};

const std::string BigObjectClassId =
    "\xC7\xA1\xBA\xD1\xEE\xBA\xA9\x4B\xAF\x20\xFA\xF6\x6A\xA4\xDC\xB8";
// The names of a short import: the symbol and the DLL.
const std::string FDll("f\0f.dll\0", 8);

// Sig1 0, Sig2 0xFFFF, Version, Machine, then the rest of a 20-byte header.
std::string ShortImport(std::uint32_t sizeOfData, const std::string& names) {
    // The fields make 20 bytes, and sizeOfData is written as given, not taken from the names: 8
    // matches FDll, while 40 with the same names claims 32 bytes that are not there.
    return Le16(0) + Le16(0xFFFF) + Le16(0) + Le16(0x8664) + Le32(0) + Le32(sizeOfData) + Le16(0) +
           Le16(0) + names;
}

TEST_F(TodayMadeUpTest, ShortImportsAnonymousObjectsAndForeignMembers) {
    const std::string object = CoffObjectBuilder().Symbol("_kept").Bytes();
    const std::string anonymous =
        Le16(0) + Le16(0xFFFF) + Le16(1) + Le16(0x8664) + Le32(0) + std::string(40, 'x');
    const std::string library = CoffArchiveBuilder()
                                    .LinkerMembers()
                                    .Member("a.obj/", object)
                                    .Member("f.dll/", ShortImport(8, FDll))
                                    .Member("g.obj/", anonymous)
                                    .Member("h.obj/", CoffObjectBuilder().Machine(0x01C4).Bytes())
                                    .Member("i.obj/", CoffObjectBuilder().Machine(0x8664).Bytes())
                                    .Bytes();
    const TodayOutcome outcome = Read(library);
    EXPECT_EQ(NamesOf(outcome), std::vector<std::string>{"_kept"});
    // The two foreign objects are the members of machines 0x01C4 and 0x8664. The short import
    // carries 0x8664 too, yet counts as an import member, and the linker members are not counted.
    EXPECT_EQ(outcome.m_diagnostics,
              (std::vector<CDiagnostic>{Passed(WarnPassedOver, {1, 0, 2, 1})}));
}

// ARM64EC and ARM64X names follow the linker's decoration, which no tool
// here supports: such objects are passed over as of another machine.
TEST_F(TodayMadeUpTest, MachinesOfEachTarget) {
    struct Case {
        std::uint16_t machine;
        bool win64;
        bool read;
    };
    // Alpha is read beside I386 under Win32Today, so that target is not x86 alone. 0xA641 and
    // 0xA64E are passed over even under Win64Today, where 0xAA64 is read.
    const Case cases[] = {
        {coff::Amd64, true, true}, {0xAA64, true, true},       {0xA641, true, false},
        {0xA64E, true, false},     {coff::I386, true, false},  {0x01C4, true, false},
        {coff::I386, false, true}, {coff::Alpha, false, true}, {coff::Amd64, false, false},
        {0xAA64, false, false},    {0xA641, false, false},
    };
    for (const Case& c : cases) {
        const TodayOutcome outcome =
            Read(CoffObjectBuilder().Machine(c.machine).Symbol("f").Bytes(),
                 c.win64 ? Win64Today : Win32Today);
        EXPECT_EQ(NamesOf(outcome),
                  c.read ? std::vector<std::string>{"f"} : std::vector<std::string>{})
            << std::hex << c.machine << " " << c.win64;
        EXPECT_EQ(outcome.m_diagnostics,
                  c.read ? std::vector<CDiagnostic>{}
                         : std::vector<CDiagnostic>{Passed(WarnPassedOver, {0, 0, 1, 0})})
            << std::hex << c.machine << " " << c.win64;
    }
}

TEST_F(TodayMadeUpTest, DamageIsStillError10) {
    const CDiagnostic error = CDiagnostic::WithText(ErrFormat, "IN.OBJ");
    const std::string object = CoffObjectBuilder().Symbol("_kept").Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<CDiagnostic> diagnostics;
    };
    // Each file must get past the format test and fail in the reader. The first claims 40 bytes of
    // names and has 8; the second stops after 12 of 20 header bytes; the third ends at byte 38, 10
    // after the class id. In the last, the import member counted before the failure is still
    // reported, after the error; its bad member is longer than 20 bytes, so it is not refused
    // merely for being shorter than an object header.
    const Case cases[] = {
        {"a short import whose names run past the file", ShortImport(40, FDll), {error}},
        {"a short import header cut", ShortImport(0, "").substr(0, 12), {error}},
        {"a big object header cut after its class id",
         Le16(0) + Le16(0xFFFF) + Le16(2) + Le16(0x8664) + Le32(0) + BigObjectClassId +
             std::string(10, '\0'),
         {error}},
        {"a member that is no object, after a short import",
         CoffArchiveBuilder()
             .Member("f.dll/", ShortImport(8, FDll))
             .Member("a.obj/", "not an object at all, twenty bytes and more")
             .Bytes(),
         {error, Passed(WarnPassedOver, {1, 0, 0, 0})}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.bytes).m_diagnostics, c.diagnostics) << c.what;
}

TEST_F(TodayMadeUpTest, NamesOfAnyLengthAreTakenWithoutError4096) {
    const std::string name(300, 'n');
    const TodayOutcome outcome = Read(CoffObjectBuilder().Symbol(name).Bytes());
    EXPECT_EQ(NamesOf(outcome), std::vector<std::string>{name});
    EXPECT_TRUE(outcome.m_diagnostics.empty());
    // The OMF reader, too.
    RoffRecord record;
    record.m_nType = 0x90;
    // Group index 0, segment index 1, the length byte, the name, a two-byte offset, a type index
    // and the checksum: 2 + 1 + 200 + 3 + 1 = 207 bytes. The first literal needs its explicit
    // length, as its leading zero byte would otherwise end it.
    const std::string pubdef =
        std::string("\0\x01", 2) + char(200) + std::string(200, 'o') + std::string(3, '\0') + '\0';
    record.m_nLength = static_cast<std::uint16_t>(pubdef.size());
    record.SetData(BytesOf(pubdef));
    CEntryList entries;
    CDiagnosticList diagnostics;
    CRoffObjectFile::ReadPubdef(record, entries, diagnostics, /*today=*/true);
    EXPECT_EQ(entries.size(), 1U);
    EXPECT_TRUE(diagnostics.Get().empty());
    // The same record without the flag: the list was empty until now, so the one diagnostic comes
    // from this call, for a name of 200 characters against a limit of 127.
    CRoffObjectFile::ReadPubdef(record, entries, diagnostics);
    EXPECT_EQ(diagnostics.Get().size(), 1U);
}

// Auxiliary records are stepped over by their count, and section numbers
// above 32767 are sections.
TEST_F(TodayMadeUpTest, AuxiliaryRecordsAndHighSectionNumbers) {
    // A COFF symbol record has its section number at offset 12 and its class at 16. These bytes
    // put 1 and 2 there, so a reader that did not skip the record would take it for an external
    // symbol of section 1 and list an extra name.
    const std::string aux = std::string(12, '\0') + "\x01" + std::string(3, '\0') + "\x02";
    // As a signed 16-bit value 0x8000 is -32768, so being negative cannot be the reason to drop a
    // symbol: _high stays, while the absolute and undefined ones are left out.
    const TodayOutcome outcome = Read(CoffObjectBuilder()
                                          .Symbol("_first")
                                          .Aux(aux) // class 2 where a record's class stands
                                          .Symbol("_high", static_cast<std::int16_t>(0x8000))
                                          .Symbol("_absolute", coff::Absolute)
                                          .Symbol("_undefined", coff::Undefined)
                                          .Bytes());
    EXPECT_EQ(NamesOf(outcome), (std::vector<std::string>{"_first", "_high"}));
}

} // namespace
