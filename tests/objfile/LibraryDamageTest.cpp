// COFF libraries that do not end after a whole member: without today's rules
// the walk stops quietly where the members stop; under them (/N, /Win64)
// such a library is damaged, error 10 naming it, and the names of the members
// before the damage are kept, so that no cut loses names without a word.
#include "objfile/ArchiveHeader.h"
#include "support/CoffBuilder.h"
#include "support/FixtureFacts.h"
#include "tests/objfile/ReaderFixture.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

constexpr CRunRules Today{true, false};
constexpr CRunRules Win64{true, true};

class LibraryDamageTest : public ReaderFixture {
protected:
    static std::string FirstObject() { return CoffObjectBuilder().Symbol("_a").Bytes(); }
    // Of odd size, so that the library ends with a pad byte.
    static std::string LastObject() {
        const std::string object = CoffObjectBuilder().Symbol("_b").Bytes();
        return object.size() % 2 != 0 ? object : object + "z";
    }

    // The sample library up to the start of its last member's header, and
    // the whole of it with `last` as its last member.
    static CoffArchiveBuilder AllButLast() {
        return CoffArchiveBuilder().LinkerMember().LongNamesMember().Member("a.obj/",
                                                                            FirstObject());
    }
    static std::string Sample(const ArchiveMember& last) {
        return AllButLast().Member(last).Bytes();
    }
    static std::string Sample() { return Sample(ArchiveMember("b.obj/", LastObject())); }
};

TEST_F(LibraryDamageTest, TheSampleIsWholeWithOrWithoutItsLastPadByte) {
    const std::string whole = Sample();
    ASSERT_EQ(LastObject().size() % 2, 1U);
    for (const CRunRules& rules : {CRunRules{}, Today}) {
        EXPECT_EQ(ReadAsTheProgramDoes(whole, rules), Whole({"_a", "_b"}));
        EXPECT_EQ(ReadAsTheProgramDoes(whole.substr(0, whole.size() - 1), rules),
                  Whole({"_a", "_b"}))
            << "the last member's pad byte left out";
    }
}

// Each part of the library damaged in turn: the old rules stop quietly,
// today's report the library as damaged; both keep the names read before.
TEST_F(LibraryDamageTest, EachPartDamagedUnderEachRules) {
    const std::size_t linkerData = 8 + ArchiveHeaderSize;
    const std::size_t longNamesAt = CoffArchiveBuilder().LinkerMember().Bytes().size();
    const std::size_t lastAt = AllButLast().Bytes().size();
    ArchiveMember withoutEnd("b.obj/", LastObject());
    withoutEnd.m_strEnd = "`x";
    ArchiveMember tooLong("b.obj/", LastObject(), std::to_string(LastObject().size() + 100));
    struct Case {
        const char* what;
        std::string bytes;
        Names names;
    };
    const Case cases[] = {
        {"the linker member's header cut short", Sample().substr(0, 8 + 30), {}},
        {"the linker member cut short", Sample().substr(0, linkerData + 2), {}},
        {"the long names cut short", Sample().substr(0, longNamesAt + ArchiveHeaderSize + 5), {}},
        {"a member header cut short", Sample().substr(0, lastAt + 30), {"_a"}},
        {"a member header of 59 bytes", Sample().substr(0, lastAt + 59), {"_a"}},
        {"a header without its end marker", Sample(withoutEnd), {"_a"}},
        {"a member's size past the end", Sample(tooLong), {"_a", "_b"}},
        {"a byte after the last pad byte", Sample() + "\n", {"_a", "_b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAsTheProgramDoes(c.bytes), Whole(c.names)) << c.what << ", old rules";
        EXPECT_EQ(ReadAsTheProgramDoes(c.bytes, Today), Failed(c.names)) << c.what << ", /N";
    }
}

// Cut at every byte under today's rules, every library of 64-bit objects
// (x64, ARM64, big objects) either reads all its names or reports error 10.
// The one exception is the signature alone: an empty library, which loses
// nothing of its own (a run that reads nothing else is an error of its own).
TEST_F(LibraryDamageTest, NoCutOfA64BitLibraryLosesNamesWithoutAnError) {
    for (const char* library : {"x64.lib", "arm64.lib", "big.lib"}) {
        const std::string bytes = ReadText(Coff64Path(library));
        const ReadOutcome whole = ReadAsTheProgramDoes(bytes, Win64);
        ASSERT_TRUE(whole.m_bOk && whole.m_strOutput.empty()) << library;
        ASSERT_FALSE(whole.m_names.empty()) << library;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const std::string cut = bytes.substr(0, length);
            if (length < 8) {
                // No format test takes it: the program turns it away with
                // error 10 when it is named.
                EXPECT_EQ(TestFormats(cut, Win64), SourceFormat::None) << library;
                continue;
            }
            const ReadOutcome read = ReadAsTheProgramDoes(cut, Win64);
            if (length == 8) {
                EXPECT_EQ(read, Whole({})) << library;
                continue;
            }
            if (read.m_names == whole.m_names && read.m_strOutput.empty())
                continue;
            EXPECT_EQ(read.m_strOutput, FormatError(ShownName)) << library << " cut at " << length;
            EXPECT_FALSE(read.m_bOk) << library << " cut at " << length;
        }
    }
}

// x64.lib: its linker member (bytes 68 to 1,063), x64-cdata.obj's header at
// 1,064 and data to 3,149, x64-shapes.obj's header from 3,150 to 3,209. Cut
// inside the linker member, inside the last header, or between two members
// (which the symbol index tells: it names the member that is not there), it
// once read under /Win64 as a whole library without the names behind the cut.
TEST_F(LibraryDamageTest, X64LibraryCutBeforeItsLastMember) {
    const std::string bytes = ReadText(Coff64Path("x64.lib"));
    ASSERT_EQ(bytes.size(), 9050U);
    const Names cdata = ReadAsTheProgramDoes(ReadText(Coff64Path("x64-cdata.obj")), Win64).m_names;
    ASSERT_FALSE(cdata.empty());
    struct Case {
        std::size_t length;
        Names names;
    };
    const Case cases[] = {{1000, {}},    {1063, {}},    {1064, {}},   {3150, cdata},
                          {3151, cdata}, {3180, cdata}, {3209, cdata}};
    for (const Case& c : cases) {
        const ReadOutcome cut = ReadAsTheProgramDoes(bytes.substr(0, c.length), Win64);
        EXPECT_EQ(cut, Failed(c.names)) << "cut at " << c.length;
    }
    EXPECT_EQ(ReadAsTheProgramDoes(bytes.substr(0, 1000)), Whole({})) << "the old rules";
}

} // namespace
