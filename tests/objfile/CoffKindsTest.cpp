// The kinds of objects and library members, the big-object header, symbol
// records of both sizes and the code-or-data rule, on the fixtures of
// tests/data/coff64 (real tools' output, their facts from llvm-readobj) and
// on made-up headers for what no tool here writes.
#include "objfile/CoffKinds.h"
#include "objfile/ArchiveHeader.h"
#include "support/FixtureFacts.h"
#include "support/LittleEndian.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The span views the text without copying it, so the string must outlive every use of the span.
ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The members of a library that are not special members, in order.
std::vector<ByteSpan> Members(ByteSpan library) {
    // The spans collected here point into the library's bytes, which the caller has to keep alive
    // as long as the result.
    std::vector<ByteSpan> members;
    // The walk starts behind the 8-byte archive signature. The library must have at least those 8
    // bytes, because the unsigned subtraction in the loop condition would wrap for a shorter one.
    std::size_t at = 8;
    while (library.size() - at >= ArchiveHeaderSize) {
        const ArchiveHeader header = library.subspan(at).first<ArchiveHeaderSize>();
        EXPECT_TRUE(HasHeaderEnd(header));
        const std::size_t start = at + ArchiveHeaderSize;
        // A size field may claim more than the library holds, so it is cut to the bytes that
        // remain before a span is made from it.
        const std::size_t size =
            std::min<std::uint64_t>(GetMemberSize(header), library.size() - start);
        // Special members are stepped over but not listed, which lets a member's index here match
        // its index in the facts file.
        if (!IsSpecialMember(header))
            members.push_back(library.subspan(start, size));
        // Members start at even offsets, so a size of 5 steps 6 bytes. Cutting the step to the
        // remaining bytes keeps the position within the library when the last pad byte is absent,
        // and the loop then ends.
        at = start + std::min<std::uint64_t>(GetPaddedSize(size), library.size() - start);
    }
    return members;
}

// The public symbols of one COFF object, read with the functions under test,
// in the facts files' form.
std::vector<FactSymbol> PublicSymbols(ByteSpan object) {
    // The header's layout decides where the tables lie and how long a record is; after that one
    // loop serves both kinds of object. The object must be whole, since the spans cut below are
    // not checked against its end.
    const CoffKind kind =
        ClassifyCoffStart(object.first(std::min(object.size(), CoffKindPrefixSize)));
    const bool big = kind.m_eLayout == CoffLayout::BigObject;
    // Offsets are held in 64 bits so that adding the length of the symbol table to a 32-bit
    // pointer cannot wrap.
    std::uint64_t symbolsAt = 0;
    std::uint64_t stringsAt = 0;
    std::uint64_t sectionsAt = 0;
    std::uint32_t sectionCount = 0;
    std::uint32_t symbolCount = 0;
    if (big) {
        const auto header = ReadBigObjectHeader(object);
        // ASSERT macros need a function returning void, so the failure is recorded here and the
        // function then returns by hand.
        EXPECT_TRUE(header.has_value());
        if (!header)
            return {};
        symbolsAt = header->m_nSymbolsAt;
        stringsAt = header->m_nStringsAt;
        sectionsAt = header->m_nSectionsAt;
        sectionCount = header->m_nSectionCount;
        symbolCount = header->m_nSymbolCount;
    } else {
        // An ordinary object has no field for its string table, which directly follows the symbol
        // records: a table at 30 with 4 records of 18 bytes puts the strings at 102. Section
        // headers follow the 20-byte header and the optional header, whose size is the field at
        // 16.
        sectionCount = LoadLe16(object.subspan<2, 2>());
        symbolsAt = LoadLe32(object.subspan<8, 4>());
        symbolCount = LoadLe32(object.subspan<12, 4>());
        stringsAt = symbolsAt + std::uint64_t{CoffSymbolSize} * symbolCount;
        sectionsAt = 20 + LoadLe16(object.subspan<16, 2>());
    }
    const std::size_t recordSize = big ? BigObjectSymbolSize : CoffSymbolSize;
    std::vector<FactSymbol> symbols;
    for (std::uint32_t i = 0; i < symbolCount; ++i) {
        const ByteSpan record = object.subspan(symbolsAt + i * recordSize, recordSize);
        const auto facts = ReadSymbolRecord(record, big);
        EXPECT_TRUE(facts.has_value());
        if (!facts)
            return symbols;
        // Auxiliary records fill slots of the same table and are counted in symbolCount. A symbol
        // at 3 with one auxiliary record moves i to 4, and the loop's own step goes on to 5. This
        // has to come before the filter below, or the auxiliary records of a skipped symbol would
        // be read as symbols.
        i += facts->m_nAuxCount;
        // In section 0 the value tells a common symbol, which holds its size there, from an
        // undefined one, whose value is 0 and which this object does not define.
        const bool common = facts->m_nSection == 0 && facts->m_nValue > 0;
        if (facts->m_nStorageClass != 2 || (facts->m_nSection <= 0 && !common))
            continue;
        std::string name;
        // Four zero bytes mean the name is in the string table, at the offset in the next four.
        // That offset counts from the table's start, its 4-byte size field included, so the first
        // name is at 4.
        if (LoadLe32(record.subspan<0, 4>()) == 0) {
            const std::string_view rest =
                AsChars(object.subspan(stringsAt)).substr(LoadLe32(record.subspan<4, 4>()));
            name = rest.substr(0, rest.find('\0'));
        } else {
            // A name of exactly eight characters has no NUL in the record; find then gives npos
            // and substr keeps all eight.
            const std::string_view inPlace = AsChars(record.first(8));
            name = inPlace.substr(0, inPlace.find('\0'));
        }
        std::optional<std::uint32_t> characteristics;
        // Section numbers start at 1, and a header is 40 bytes with its characteristics at 36:
        // with headers from 20, section 2 is read at 20 + 40 + 36 = 96. The test for a positive
        // number matters for common symbols, whose 0 would pass the second test and lead to a
        // header before the first. A number past the count leaves the value unset.
        if (facts->m_nSection > 0 && static_cast<std::uint32_t>(facts->m_nSection) <= sectionCount)
            characteristics =
                LoadLe32(object.subspan(sectionsAt + 40 * (facts->m_nSection - 1) + 36).first<4>());
        const bool code =
            ClassifyExport(facts->m_nSection, facts->m_nType, characteristics) == ExportKind::Code;
        symbols.push_back({name, facts->m_nSection, code, facts->m_nType, facts->m_nStorageClass,
                           facts->m_nValue});
    }
    return symbols;
}

// Whatever is not one of the two named kinds counts as an ordinary object, "coff" among them.
CoffLayout LayoutOfKind(const std::string& kind) {
    if (kind == "short-import")
        return CoffLayout::ShortImport;
    if (kind == "bitcode")
        return CoffLayout::Bitcode;
    return CoffLayout::Ordinary;
}

struct RealStart {
    const char* m_pszFixture;
    CoffLayout m_eLayout;
    CoffMachine m_eMachine;
};

// The bitcode rows expect machine Other, while the armnt object is recognised as an ordinary COFF
// object of a Foreign machine.
const RealStart RealStarts[] = {
    {"x64-cdata.obj", CoffLayout::Ordinary, CoffMachine::Amd64},
    {"x64-shapes.obj", CoffLayout::Ordinary, CoffMachine::Amd64},
    {"arm64-cdata.obj", CoffLayout::Ordinary, CoffMachine::Arm64},
    // clang 14 makes an ARM64 object of the arm64ec triple.
    {"arm64ec-cdata.obj", CoffLayout::Ordinary, CoffMachine::Arm64},
    {"x86-cdata.obj", CoffLayout::Ordinary, CoffMachine::I386},
    {"armnt-cdata.obj", CoffLayout::Ordinary, CoffMachine::Foreign},
    {"asm64.obj", CoffLayout::Ordinary, CoffMachine::Amd64},
    {"mingw-cdata.obj", CoffLayout::Ordinary, CoffMachine::Amd64},
    {"mingw-big.obj", CoffLayout::BigObject, CoffMachine::Amd64},
    {"x64-cdata-big.obj", CoffLayout::BigObject, CoffMachine::Amd64},
    {"x64-lto.obj", CoffLayout::Bitcode, CoffMachine::Other},
    {"wrapped-lto.obj", CoffLayout::BitcodeWrapper, CoffMachine::Other},
};

TEST(CoffKindsTest, RealObjectsStartAsTheirToolsWroteThem) {
    for (const RealStart& row : RealStarts) {
        const std::string bytes = ReadText(Coff64Path(row.m_pszFixture));
        // Classifying the bare prefix first, then the whole file, shows that bytes after the
        // prefix do not change the answer.
        const CoffKind kind = ClassifyCoffStart(AsBytes(bytes).first(CoffKindPrefixSize));
        EXPECT_EQ(kind.m_eLayout, row.m_eLayout) << row.m_pszFixture;
        EXPECT_EQ(kind.m_eMachine, row.m_eMachine) << row.m_pszFixture;
        // The kind needs no more than the prefix.
        EXPECT_EQ(ClassifyCoffStart(AsBytes(bytes)), kind) << row.m_pszFixture;
    }
}

TEST(CoffKindsTest, LibraryMembersAreOfTheKindsTheirFactsSay) {
    for (const std::string library :
         {"x64.lib", "arm64.lib", "imports64.lib", "gnu-imports64.lib", "mixed.lib"}) {
        const std::string bytes = ReadText(Coff64Path(library));
        const std::vector<ByteSpan> members = Members(AsBytes(bytes));
        const std::vector<FactPiece> pieces = ReadFacts(library);
        // Members and facts are paired by index, so a differing count has to stop the test before
        // the loop reads past the shorter list.
        ASSERT_EQ(members.size(), pieces.size()) << library;
        for (std::size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(ClassifyCoffStart(members[i]).m_eLayout, LayoutOfKind(pieces[i].m_strKind))
                << library << " member " << i;
    }
}

TEST(CoffKindsTest, SymbolTablesOfBothRecordSizesGiveTheFacts) {
    for (const std::string& fixture : Coff64Fixtures()) {
        const std::string bytes = ReadText(Coff64Path(fixture));
        const std::vector<FactPiece> pieces = ReadFacts(fixture);
        // A lone object is treated as a list of one, so objects and libraries go through the same
        // loop.
        std::vector<ByteSpan> objects = {AsBytes(bytes)};
        if (fixture.ends_with(".lib"))
            objects = Members(AsBytes(bytes));
        ASSERT_EQ(objects.size(), pieces.size()) << fixture;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Short imports and bitcode have no COFF symbol table to walk, so their pieces are
            // passed over, though they still take up an index.
            if (pieces[i].m_strKind != "coff")
                continue;
            EXPECT_EQ(PublicSymbols(objects[i]), pieces[i].m_symbols) << fixture << " " << i;
        }
    }
}

TEST(CoffKindsTest, ABigObjectHoldsTheSymbolsOfTheObjectItWasMadeFrom) {
    for (auto [big, ordinary] : {std::pair{"x64-cdata-big.obj", "x64-cdata.obj"}}) {
        const std::string bigBytes = ReadText(Coff64Path(big));
        const std::string ordinaryBytes = ReadText(Coff64Path(ordinary));
        std::vector<FactSymbol> fromBig = PublicSymbols(AsBytes(bigBytes));
        std::vector<FactSymbol> fromOrdinary = PublicSymbols(AsBytes(ordinaryBytes));
        // Two empty lists would compare equal, so the big object must give at least one symbol for
        // the comparison to mean anything.
        ASSERT_FALSE(fromBig.empty());
        // The two tables may list their symbols in different orders; sorting both leaves just
        // their contents to compare.
        std::sort(fromBig.begin(), fromBig.end());
        std::sort(fromOrdinary.begin(), fromOrdinary.end());
        EXPECT_EQ(fromBig, fromOrdinary);
    }
}

// These 16 bytes are what marks a big object among the anonymous starts. None of them is NUL, so
// the string takes all of them from the literal.
const std::string ClassId = "\xC7\xA1\xBA\xD1\xEE\xBA\xA9\x4B\xAF\x20\xFA\xF6\x6A\xA4\xDC\xB8";

// Sig1 0, Sig2 0xFFFF, then the version and the machine.
std::string AnonymousStart(std::uint16_t version, std::uint16_t machine) {
    // The result is 8 bytes long with the machine at offset 6, whereas an ordinary object has its
    // machine at offset 0.
    return Le16(0) + Le16(0xFFFF) + Le16(version) + Le16(machine);
}

TEST(CoffKindsTest, MachinesAreThoseOfTheHeaderField) {
    // Foreign and Other differ in use: 0x01C4 is Foreign and still counts as a COFF signature in
    // the signature test below, while 0x5A4D is Other and does not.
    const std::pair<std::uint16_t, CoffMachine> rows[] = {
        {0x014C, CoffMachine::I386},      {0x0162, CoffMachine::MipsR3000},
        {0x0166, CoffMachine::MipsR4000}, {0x0184, CoffMachine::Alpha},
        {0x8664, CoffMachine::Amd64},     {0xAA64, CoffMachine::Arm64},
        {0xA641, CoffMachine::Arm64Ec},   {0xA64E, CoffMachine::Arm64X},
        {0x01C4, CoffMachine::Foreign},   {0x0200, CoffMachine::Foreign},
        {0x01C0, CoffMachine::Foreign},   {0x5064, CoffMachine::Foreign},
        {0x0000, CoffMachine::Other},     {0xFFFF, CoffMachine::Other},
        {0x5A4D, CoffMachine::Other},     {0x3C21, CoffMachine::Other}};
    for (const auto& [machine, expected] : rows)
        EXPECT_EQ(ClassifyMachine(machine), expected) << std::hex << machine;
}

TEST(CoffKindsTest, TheDllsMachinesAreThoseOfItsTarget) {
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int n = 0; n <= 0xFFFF; ++n) {
        const CoffMachine machine = ClassifyMachine(static_cast<std::uint16_t>(n));
        // Arm64Ec and Arm64X are left out, so objects of those machines must be refused for both
        // targets.
        const bool win64 = machine == CoffMachine::Amd64 || machine == CoffMachine::Arm64;
        // The 32-bit machines are compared by number instead of by class, which would also catch
        // another number being classified as one of them.
        const bool win32 = n == 0x014C || n == 0x0162 || n == 0x0166 || n == 0x0184;
        EXPECT_EQ(IsDllMachine(machine, true), win64) << std::hex << n;
        EXPECT_EQ(IsDllMachine(machine, false), win32) << std::hex << n;
    }
}

TEST(CoffKindsTest, SignaturesNeedOnlyTheirFirstBytes) {
    // Two bytes settle a machine number, but the anonymous and bitcode starts need four. The row
    // "d" is the low byte of 0x8664 on its own, which is not enough.
    const std::pair<std::string, bool> rows[] = {
        {Le16(0x8664), true},
        {Le16(0x01C4), true},
        {Le16(0x014C), true},
        {Le16(0xA641), true},
        {AnonymousStart(0, 0).substr(0, 4), true},
        {std::string("BC\xC0\xDE", 4), true},
        {std::string("\xDE\xC0\x17\x0B", 4), true},
        {std::string("BC\xC0", 3), false},
        {Le16(0x0000) + Le16(0xFFFE), false},
        {"!<arch>\n", false},
        {"\x80\x07\x00", false},
        {Le16(0x5A4D), false},
        {"d", false},
        {"", false},
    };
    for (const auto& [bytes, expected] : rows)
        EXPECT_EQ(HasCoffSignature(AsBytes(bytes)), expected) << bytes.size();
}

TEST(CoffKindsTest, AShortImportAnnouncesItsSize) {
    // The header is 8 + 4 + 4 + 4 = 20 bytes and announces 32 more, so the whole member takes 52.
    // With 19 bytes the header is incomplete and there is no size to give.
    const std::string header = AnonymousStart(0, 0x8664) + Le32(0) + Le32(32) + Le32(0x40000);
    EXPECT_EQ(ShortImportSize(AsBytes(header)), 52U);
    EXPECT_EQ(ShortImportSize(AsBytes(header).first(19)), std::nullopt);
}

std::string BigHeader(std::uint32_t sections, std::uint32_t symbolsAt, std::uint32_t symbols) {
    // The pieces add up to 56 bytes, with the section count at 44, the symbol table's offset at 48
    // and the symbol count at 52.
    return AnonymousStart(2, 0x8664) + Le32(0) + ClassId + std::string(16, '\0') + Le32(sections) +
           Le32(symbolsAt) + Le32(symbols);
}

struct MadeUpStart {
    const char* m_pszWhat;
    std::string m_bytes;
    CoffKind m_kind;
};

TEST(CoffKindsTest, MadeUpStartsAreToldApart) {
    // Twelve bytes bring an 8-byte anonymous start up to the 20 a short import header needs.
    const std::string tail(12, '\0');
    // An empty expected kind means nothing was recognised. The cut rows stop one byte short: 19 of
    // 20 for an ordinary or short import header, 27 of 28 for a big object through its class id.
    // Version 3 with the class id is still a big object, but version 1 with it, or version 2 with
    // another id, is just Anonymous.
    const MadeUpStart rows[] = {
        {"ARM64EC object",
         Le16(0xA641) + std::string(18, '\0'),
         {CoffLayout::Ordinary, CoffMachine::Arm64Ec, 0xA641}},
        {"ARM64X object",
         Le16(0xA64E) + std::string(18, '\0'),
         {CoffLayout::Ordinary, CoffMachine::Arm64X, 0xA64E}},
        {"MIPS R4000 object",
         Le16(0x0166) + std::string(18, '\0'),
         {CoffLayout::Ordinary, CoffMachine::MipsR4000, 0x0166}},
        {"ordinary header cut at 19 bytes", Le16(0x8664) + std::string(17, '\0'), {}},
        {"short import, ARM64",
         AnonymousStart(0, 0xAA64) + tail,
         {CoffLayout::ShortImport, CoffMachine::Arm64, 0xAA64}},
        {"short import cut at 19 bytes", AnonymousStart(0, 0x8664) + std::string(11, '\0'), {}},
        {"big object, ARM64EC",
         AnonymousStart(2, 0xA641) + Le32(0) + ClassId,
         {CoffLayout::BigObject, CoffMachine::Arm64Ec, 0xA641}},
        {"big object of a later version",
         AnonymousStart(3, 0x8664) + Le32(0) + ClassId,
         {CoffLayout::BigObject, CoffMachine::Amd64, 0x8664}},
        {"big object cut in its class id",
         AnonymousStart(2, 0x8664) + Le32(0) + ClassId.substr(0, 15),
         {}},
        {"version 2, another class id",
         AnonymousStart(2, 0x8664) + Le32(0) + std::string(16, 'x'),
         {CoffLayout::Anonymous}},
        {"version 1 (an object for whole-program optimisation)",
         AnonymousStart(1, 0x8664) + Le32(0) + ClassId,
         {CoffLayout::Anonymous}},
        {"signatures alone", AnonymousStart(0, 0).substr(0, 4), {}},
        {"raw bitcode", std::string("BC\xC0\xDE", 4), {CoffLayout::Bitcode}},
        {"bitcode wrapper", std::string("\xDE\xC0\x17\x0B", 4), {CoffLayout::BitcodeWrapper}},
        {"bitcode magic cut", std::string("BC\xC0", 3), {}},
        {"nothing", "", {}},
    };
    for (const MadeUpStart& row : rows)
        EXPECT_EQ(ClassifyCoffStart(AsBytes(row.m_bytes)), row.m_kind) << row.m_pszWhat;
}

TEST(CoffKindsTest, TheBigObjectHeaderGivesItsTablesWithoutWrapping) {
    // 70000 sections do not fit in 16 bits. The strings begin at 4294967280 + 20 * 4294967295 =
    // 90194313180, which 32-bit arithmetic would shrink to 0xFFFFFFDC.
    const std::string header = BigHeader(70000, 0xFFFFFFF0, 0xFFFFFFFF);
    const auto facts = ReadBigObjectHeader(AsBytes(header));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(*facts, (BigObjectFacts{CoffMachine::Amd64, 70000, 0xFFFFFFF0, 0xFFFFFFFF,
                                      0xFFFFFFF0ULL + 20ULL * 0xFFFFFFFFULL, 56}));
    EXPECT_FALSE(ReadBigObjectHeader(AsBytes(header).first(BigObjectHeaderSize - 1)));
    // This start is 56 bytes long as well, so it is refused for its version and missing class id,
    // not for its length.
    EXPECT_FALSE(ReadBigObjectHeader(AsBytes(AnonymousStart(0, 0x8664) + std::string(48, '\0'))));
}

struct RecordRow {
    const char* m_pszWhat;
    std::string m_section; // the section number's bytes
    bool m_bBig;
    std::int32_t m_nSection;
};

TEST(CoffKindsTest, SectionNumbersOfBothRecordSizes) {
    // In an ordinary record 0xFFFF and 0xFFFE become -1 and -2, yet 0x8000 must stay 32768 and
    // 0xFEFF 65279, so the 16-bit field cannot simply be sign-extended. The big record's field is
    // a plain signed 32-bit number.
    const RecordRow rows[] = {
        {"ordinary, absolute", Le16(0xFFFF), false, -1},
        {"ordinary, debug", Le16(0xFFFE), false, -2},
        {"ordinary, last section", Le16(0xFEFF), false, 65279},
        {"ordinary, above 32767", Le16(0x8000), false, 32768},
        {"ordinary, common", Le16(0), false, 0},
        {"big, absolute", Le32(0xFFFFFFFF), true, -1},
        {"big, past 16 bits", Le32(0x00012345), true, 0x12345},
    };
    for (const RecordRow& row : rows) {
        // Name, value 0x11223344, section, type 0x20, class 2, one auxiliary record.
        const std::string record = std::string("name\0\0\0\0", 8) + Le32(0x11223344) +
                                   row.m_section + Le16(0x20) + "\x02\x01";
        const auto facts = ReadSymbolRecord(AsBytes(record), row.m_bBig);
        ASSERT_TRUE(facts.has_value()) << row.m_pszWhat;
        EXPECT_EQ(*facts, (SymbolRecordFacts{0x11223344, row.m_nSection, 0x20, 2, 1}))
            << row.m_pszWhat;
        // The section field's width makes the record 18 or 20 bytes long, and one byte less than
        // that must give no facts.
        EXPECT_FALSE(ReadSymbolRecord(AsBytes(record).first(record.size() - 1), row.m_bBig))
            << row.m_pszWhat;
    }
}

struct KindRow {
    const char* m_pszWhat;
    std::int32_t m_nSection;
    std::uint16_t m_nType;
    // No value stands for a symbol without a section header to consult, as with common and
    // absolute symbols or a section number past the count.
    std::optional<std::uint32_t> m_characteristics;
    ExportKind m_eKind;
};

// Section characteristics as the fixtures' tools write them.
constexpr std::uint32_t Text = 0x60500020;   // .text, clang and nasm
constexpr std::uint32_t Data = 0xC0300040;   // .data
constexpr std::uint32_t Bss = 0xC0300080;    // .bss
constexpr std::uint32_t Rdata = 0x40500040;  // .rdata of const data
// This value and Text share the bits 0x20 and 0x20000000, which Data, Bss and Rdata lack.
constexpr std::uint32_t Comdat = 0x60101020; // .text of a COMDAT function

TEST(CoffKindsTest, TheSectionTellsCodeFromData) {
    // When characteristics are given they outweigh the type: nasm's untyped function is Code, and
    // a function type in a data section is Data. Without them the type decides, and it has to be a
    // function type: 0x20 gives Code, but 0x10 gives Data although it is not zero.
    const KindRow rows[] = {
        {"greeting: clang function", 1, 0x20, Text, ExportKind::Code},
        {"?Inlined@@YAHH@Z: inline function in a COMDAT", 4, 0x20, Comdat, ExportKind::Code},
        {"asm_function: nasm, no type", 1, 0, Text, ExportKind::Code},
        {"counter: initialised", 2, 0, Data, ExportKind::Data},
        {"zeroed: uninitialised", 3, 0, Bss, ExportKind::Data},
        {"limits: const", 9, 0, Rdata, ExportKind::Data},
        {"??_C@...: string literal", 10, 0, 0x40101040, ExportKind::Data},
        {"shared_common: common, size in value", 0, 0, std::nullopt, ExportKind::Data},
        {"asm_absolute: absolute", -1, 0, std::nullopt, ExportKind::Data},
        {"function type in a data section: the section tells", 2, 0x20, Data, ExportKind::Data},
        {"no section header: a function by its type", 40, 0x20, std::nullopt, ExportKind::Code},
        {"no section header, no type", 40, 0, std::nullopt, ExportKind::Data},
        {"no section header, pointer type 0x10 is not a function", 40, 0x10, std::nullopt,
         ExportKind::Data},
    };
    for (const KindRow& row : rows)
        EXPECT_EQ(ClassifyExport(row.m_nSection, row.m_nType, row.m_characteristics), row.m_eKind)
            << row.m_pszWhat;
}

} // namespace
