/*
 * Feeds OMF objects and libraries, put together record by record, to CRoffObjectFile and compares
 * the result, the names in order and the printed text. Bytes from the builders or from plain
 * strings go through Read to the fixture's ReadBytes, which makes a new reader and a new name list
 * for each call. Where a PUBDEF follows the record under test, its name in the outcome shows that
 * the reading went on, and its absence that it stopped. A stop may print error 10, print the
 * checksum error or print nothing, and the names found before it stay in the outcome.
 */
#include "objfile/RoffObjectFile.h"
#include "support/LittleEndian.h"
#include "support/OmfBuilder.h"
#include "tests/objfile/ReaderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

class RoffObjectReaderTest : public ReaderFixture {
protected:
    ReadOutcome Read(const std::string& bytes) { return ReadBytes<CRoffObjectFile>(bytes); }
    ReadOutcome Read(const OmfObjectBuilder& object) { return Read(object.Bytes()); }

    // A typical module: header, names, segment, the publics, data, end.
    static OmfObjectBuilder Module(const std::string& name, const Names& publics) {
        // The s suffix keeps the zero bytes that a plain literal would end at. "CODE" is a literal
        // of its own because C is a hex digit: written together, \x04C would be read as one
        // escape.
        return OmfObjectBuilder()
            .Theadr(name)
            .Record(omf::Lnames, "\x00\x05_TEXT\x04"
                                 "CODE"s)
            .Record(omf::Segdef, "\x48\x10\x00\x02\x03\x01"s)
            .Pubdef(publics)
            .Record(omf::Ledata, "\x01\x00\x00\xC3"s)
            .Modend();
    }
};

TEST_F(RoffObjectReaderTest, ReadsThePublicsOfAModuleUpToItsEnd) {
    // The second PUBDEF stands after the MODEND, so its name would turn up only if the reader went
    // past the module's end.
    const ReadOutcome outcome =
        Read(Module("hello.asm", {"_main", "_exit"}).Pubdef({"_after_the_end"}));
    EXPECT_EQ(outcome, Whole({"_main", "_exit"}));
}

// (A library header is the third first record; the library tests start
// with one.)
TEST_F(RoffObjectReaderTest, OnlyAHeaderRecordStartsAFile) {
    const std::pair<std::uint8_t, bool> firsts[] = {
        {omf::Theadr, true},   {omf::Lheadr, true},      {omf::Pubdef, false},
        {omf::Comment, false}, {omf::LibraryEnd, false}, {0x00, false},
    };
    for (const auto& [type, accepted] : firsts) {
        // The contents are a length byte of 3 and the name "x.c", which is what a header record
        // holds. The same contents are used for each type, so the type alone decides. A refused
        // file gives error 10 and no names, even though a well-formed PUBDEF follows.
        const ReadOutcome outcome =
            Read(OmfObjectBuilder().Record(type, "\x03x.c").Pubdef({"_f"}).Modend());
        EXPECT_EQ(outcome.m_bOk, accepted) << int{type};
        EXPECT_EQ(outcome.m_names, accepted ? Names{"_f"} : Names{}) << int{type};
        EXPECT_EQ(outcome.m_strOutput, accepted ? "" : FormatError(ShownName)) << int{type};
    }
}

TEST_F(RoffObjectReaderTest, PublicsRecordsInEveryLayout) {
    struct Case {
        const char* what;
        OmfPubdef record;
    };
    // A type index below 0x80 takes one byte and a larger one takes two, with the top bit of the
    // first byte set. The types 0x7F, 0x80 and 0x7FFF below lie at the edges of the two forms. A
    // wrong width would show at "_second", whose length byte would be looked for in the wrong
    // place.
    auto names = [](std::uint16_t type) {
        return std::vector<OmfPublic>{{"_first", 0x1234, type}, {"_second", 0xFFFF, type}};
    };
    // After the names come the 32-bit flag, the group, the segment and the frame. The frame stands
    // in the record only when the segment is 0, and is a plain two-byte number, not an index.
    // Frame 0xF000 is stored as 00 F0: read as an index it would take one byte, and F0 would then
    // pass for the length of the first name.
    const Case cases[] = {
        {"PUBDEF", {names(0)}},
        {"PUBDEF32", {names(0), true}},
        {"PUBDEF32, large offsets", {{{"_first", 0x12345678}, {"_second", 0xFFFFFFFF}}, true}},
        {"two-byte type index", {names(0x80)}},
        {"two-byte type index, PUBDEF32", {names(0x7FFF), true}},
        {"one-byte type index below 0x80", {names(0x7F)}},
        {"segment 0: a base frame", {names(1), false, 0, 0, 0xF000}},
        {"segment 0, frame with bit 7 set", {names(1), false, 0, 0, 0x8080}},
        {"two-byte group and segment", {names(1), false, 0x0180, 0x7FFF}},
        {"two-byte group, segment 0", {names(1), true, 0x0200, 0, 0x1234}},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome =
            Read(OmfObjectBuilder().Theadr("t").Pubdef(c.record).Pubdef({"_next"}).Modend());
        EXPECT_EQ(outcome, Whole({"_first", "_second", "_next"})) << c.what;
    }
}

TEST_F(RoffObjectReaderTest, NameLengthZeroIsPassedOver) {
    // A zero length byte stands alone, with no offset or type index after it. Here the byte after
    // the first zero is already the length of "_a". A reader that skipped a two-byte offset and a
    // one-byte type at that point would swallow the three bytes of "_a" and lose it. The two zeros
    // before "_b" show that several in a row are passed over as well.
    const std::string contents = OmfIndex(0) + OmfIndex(1) + std::string(1, '\0') + "\x02_a" +
                                 Le16(0) + OmfIndex(0) + std::string(2, '\0') + "\x02_b" + Le16(0) +
                                 OmfIndex(0);
    const ReadOutcome outcome =
        Read(OmfObjectBuilder().Theadr("t").Record(omf::Pubdef, contents).Modend());
    EXPECT_EQ(outcome.m_names, (Names{"_a", "_b"}));
}

// A checksum byte of 0 means that none was computed, so the record is accepted. A wrong one fails
// the reading with its own message instead of error 10. The bad record gives no name and nothing
// after it is read, but the earlier names stay.
TEST_F(RoffObjectReaderTest, ChecksumsZeroPassesAndWrongEndsTheReading) {
    OmfPubdef zero{{{"_zero"}}};
    zero.m_checksum = OmfChecksum::Zero;
    OmfPubdef wrong{{{"_wrong"}}};
    wrong.m_checksum = OmfChecksum::Wrong;
    const ReadOutcome outcome = Read(OmfObjectBuilder()
                                         .Theadr("t")
                                         .Pubdef({"_ok"})
                                         .Pubdef(zero)
                                         .Pubdef(wrong)
                                         .Pubdef({"_later"})
                                         .Modend());
    EXPECT_FALSE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, (Names{"_ok", "_zero"}));
    EXPECT_EQ(outcome.m_strOutput, ChecksumError);
}

TEST_F(RoffObjectReaderTest, OnlyPublicsRecordsHaveTheirChecksumsTested) {
    // The same wrong checksum that stops the reading in a PUBDEF goes unnoticed in the LNAMES and
    // MODEND here. The reading reaches its end, and "_f" between them is found.
    const ReadOutcome outcome =
        Read(OmfObjectBuilder()
                 .Theadr("t")
                 .Record(omf::Lnames,
                         "\x04"
                         "CODE",
                         OmfChecksum::Wrong)
                 .Pubdef({"_f"})
                 .Record(omf::Modend, std::string(1, '\0'), OmfChecksum::Wrong));
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, Names{"_f"});
}

// The LPUBDEF contents have the very layout of a PUBDEF, so only the record type keeps "_local"
// out of the list. The EXTDEF names something defined elsewhere.
TEST_F(RoffObjectReaderTest, OtherPublicRecordsAreNotExported) {
    const ReadOutcome outcome = Read(OmfObjectBuilder()
                                         .Theadr("t")
                                         .Record(omf::Lpubdef, OmfPubdefContents({{{"_local"}}}))
                                         .Record(omf::Extdef, "\x07_extern\x00"s)
                                         .Pubdef({"_public"})
                                         .Modend(true));
    EXPECT_EQ(outcome.m_names, Names{"_public"});
}

TEST_F(RoffObjectReaderTest, RecordLengthsAtAndAboveTheLimit) {
    const std::string header = OmfObjectBuilder().Theadr("t").Pubdef({"_before"}).Bytes();
    // The length counts the bytes after it, the checksum among them, so the last zero is the
    // checksum, and it passes as 0. The whole record is three bytes longer than its length: 4093
    // gives 4096 bytes.
    auto rawRecord = [](std::uint8_t type, std::uint16_t length) {
        return std::string(1, static_cast<char>(type)) + Le16(length) + std::string(length, '\0');
    };
    struct Case {
        const char* what;
        std::string record;
        bool ok;
        Names names;
        std::string output;
    };
    OmfPubdef big{{{std::string(200, 'n')}}};
    std::vector<OmfPublic> many(15, OmfPublic{std::string(250, 'm')});
    // The last length accepted is 4093. From 4094 on the reading fails without printing anything,
    // whether the record would be stepped over or read. The 4093 zeros of publics give no names:
    // group, segment and frame are 0, and the rest are empty names. A PUBDEF of length 0 has no
    // checksum byte and fails that test, while a comment record of length 0 is simply stepped
    // over.
    const Case cases[] = {
        {"4093, stepped over", rawRecord(omf::Ledata, 4093), true, {"_before", "_after"}, ""},
        {"4093, publics with checksum 0",
         rawRecord(omf::Pubdef, 4093),
         true,
         {"_before", "_after"},
         ""},
        {"4094", rawRecord(omf::Ledata, 4094), false, {"_before"}, ""},
        {"65535", rawRecord(omf::Pubdef, 65535), false, {"_before"}, ""},
        {"publics of length 0", rawRecord(omf::Pubdef, 0), false, {"_before"}, ChecksumError},
        {"length 0, stepped over", rawRecord(omf::Comment, 0), true, {"_before", "_after"}, ""},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome =
            Read(header + c.record + OmfObjectBuilder().Pubdef({"_after"}).Modend().Bytes());
        EXPECT_EQ(outcome.m_bOk, c.ok) << c.what;
        EXPECT_EQ(outcome.m_names, c.names) << c.what;
        EXPECT_EQ(outcome.m_strOutput, c.output) << c.what;
    }
}

TEST_F(RoffObjectReaderTest, ANameThatRunsPastTheChecksumEndsTheRecord) {
    // One complete entry: length and name, a two-byte offset and a one-byte type index. It comes
    // first in each case, so that "_a" must survive when the entry after it is cut short.
    const std::string good = "\x02_a" + Le16(0) + OmfIndex(0);
    const std::string base = OmfIndex(0) + OmfIndex(1);
    // In the "type index" case the name and the offset of "_b" are complete, yet "_b" is not
    // expected: a name counts only once its whole entry has been read. The byte 81 in the last
    // case has its top bit set and so calls for a second byte. The checksum must not be taken for
    // it.
    const std::pair<const char*, std::string> cases[] = {
        {"name bytes", base + good + "\x09_b"},
        {"offset", base + good + "\x02_b" + "\x00"s},
        {"32-bit offset", base + good + "\x02_b" + Le16(0)},
        {"type index", base + good + "\x02_b" + Le16(0)},
        {"second byte of the type index", base + good + "\x02_b" + Le16(0) + "\x81"},
    };
    for (const auto& [what, contents] : cases) {
        // The label also picks the record type, so changing its text here or in the table alone
        // would turn the case into a 16-bit one. The string_view makes this a comparison of
        // characters, not of pointers.
        const bool is32 = std::string_view(what) == "32-bit offset";
        const ReadOutcome outcome = Read(OmfObjectBuilder()
                                             .Theadr("t")
                                             .Record(is32 ? omf::Pubdef32 : omf::Pubdef, contents)
                                             .Pubdef({"_next"})
                                             .Modend());
        EXPECT_EQ(outcome, Whole({"_a", "_next"})) << what;
    }
}

TEST_F(RoffObjectReaderTest, ABaseThatRunsPastTheChecksumGivesNoNames) {
    // The base ends in turn before the group, within a two-byte group index, before the segment,
    // and within the two-byte frame that segment 0 calls for. Each record yields nothing, and the
    // reading goes on with the next one.
    for (const std::string& contents :
         {std::string(), std::string("\x81"), OmfIndex(0), OmfIndex(0) + OmfIndex(0) + "\x01"}) {
        const ReadOutcome outcome = Read(OmfObjectBuilder()
                                             .Theadr("t")
                                             .Record(omf::Pubdef, contents)
                                             .Pubdef({"_next"})
                                             .Modend());
        EXPECT_TRUE(outcome.m_bOk) << contents.size();
        EXPECT_EQ(outcome.m_names, Names{"_next"}) << contents.size();
    }
}

TEST_F(RoffObjectReaderTest, NamesAreTakenAsTheyStand) {
    // Bytes from 0x80 up must reach the list unchanged, without any character conversion.
    const std::string high = "@Caf\xE9@\x80\xFF$qv";
    // One character more than the 127 that the message allows. The message is printed, but the
    // name is still taken and the reading still succeeds.
    const std::string n128(128, 'q');
    const ReadOutcome outcome = Read(
        OmfObjectBuilder().Lheadr("t").Pubdef({high, n128, std::string("_cut\0tail", 9)}).Modend());
    EXPECT_TRUE(outcome.m_bOk);
    // The nine bytes "_cut", zero, "tail" give only "_cut": the name ends at the zero byte,
    // although its length byte counts all nine.
    EXPECT_EQ(outcome.m_names, (Names{high, n128, "_cut"}));
    EXPECT_EQ(outcome.m_strOutput, LongNameError(n128));
}

TEST_F(RoffObjectReaderTest, ALibraryIsReadModuleByModuleUpToItsEnd) {
    // The page size follows from the library header record, which fills the first page: its length
    // plus 3. Modules start at page boundaries, so each size puts a different amount of padding
    // between them. The text after the library's end is no valid record and would spoil the
    // outcome if it were read.
    for (std::uint16_t pageSize : {16, 32, 512}) {
        const std::string library = OmfLibraryBuilder(pageSize)
                                        .Module(Module("a", {"_a1", "_a2"}).Bytes())
                                        .Module(Module("b", {"_b1"}).Bytes())
                                        .Module(Module("c", {"@c$qv"}).Bytes())
                                        .Bytes() +
                                    "dictionary blocks, never read";
        const ReadOutcome outcome = Read(library);
        EXPECT_EQ(outcome, Whole({"_a1", "_a2", "_b1", "@c$qv"})) << pageSize;
    }
}

// Without the step to the next page the reader would meet the padding's
// zero bytes as records of type 0 and length 0 and pass over them; a stray
// record in the padding shows that it does step.
TEST_F(RoffObjectReaderTest, AfterAModuleTheLibraryGoesOnAtThePageBoundary) {
    const std::string module = Module("a", {"_a"}).Bytes();
    std::string library = OmfLibraryBuilder(512).Module(module).Bytes();
    const std::string stray = OmfRecord(omf::Pubdef, OmfPubdefContents({{{"_stray"}}}));
    // One page for the header, one for the module and four bytes to close the library. This makes
    // sure that the module fits in a single page, so that the stray record written behind it lands
    // in padding.
    ASSERT_EQ(library.size(), 1024U + 4U);
    // Bytes of equal number are replaced, so the library's end stays at offset 1024.
    library.replace(512 + module.size(), stray.size(), stray);
    const ReadOutcome outcome = Read(library);
    EXPECT_TRUE(outcome.m_bOk);
    EXPECT_EQ(outcome.m_names, Names{"_a"});
}

TEST_F(RoffObjectReaderTest, EveryCutEndsWithError10AndAPrefixOfTheNames) {
    const std::string object = Module("hello.asm", {"_main", "_exit"}).Bytes();
    const std::string library = OmfLibraryBuilder(16)
                                    .Module(Module("a", {"_a1"}).Bytes())
                                    .Module(Module("b", {"_b1"}).Bytes())
                                    .Bytes();
    const std::pair<std::string, Names> files[] = {{object, {"_main", "_exit"}},
                                                   {library, {"_a1", "_b1"}}};
    for (const auto& [bytes, all] : files) {
        // The full length is left out, since only there does the reading succeed. Length 0, the
        // empty file, is included and gives error 10 too.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const ReadOutcome outcome = Read(bytes.substr(0, length));
            EXPECT_FALSE(outcome.m_bOk) << length;
            EXPECT_EQ(outcome.m_strOutput, FormatError(ShownName)) << length;
            // This has to stop the test before the comparison below: std::equal with three
            // iterators reads as many elements of `all` as there are names, and would run past its
            // end.
            ASSERT_LE(outcome.m_names.size(), all.size()) << length;
            EXPECT_TRUE(std::equal(outcome.m_names.begin(), outcome.m_names.end(), all.begin()))
                << length;
        }
    }
}

TEST_F(RoffObjectReaderTest, AModuleEndPastTheEndOfTheFile) {
    // A library whose last module's page runs past the end of the file.
    const std::string library = OmfObjectBuilder()
                                    .Record(omf::LibraryHeader, std::string(508, '\0'))
                                    .Theadr("a")
                                    .Pubdef({"_a"})
                                    .Modend()
                                    .Bytes();
    const ReadOutcome outcome = Read(library);
    EXPECT_EQ(outcome, Failed({"_a"}));
}

} // namespace
