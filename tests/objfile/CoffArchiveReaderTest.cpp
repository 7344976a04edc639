#include "objfile/ArchiveHeader.h"
#include "objfile/CoffArchiveFile.h"
#include "support/CoffBuilder.h"
#include "tests/objfile/ReaderFixture.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

std::string Object(const Names& names) {
    CoffObjectBuilder object;
    for (const std::string& name : names)
        object.Symbol(name);
    return object.Bytes();
}

class CoffArchiveReaderTest : public ReaderFixture {
protected:
    ReadOutcome Read(const CoffArchiveBuilder& library) {
        return ReadBytes<CCoffArchiveFile>(library.Bytes());
    }
    // A member that is not a COFF object: reading it would give error 10.
    static inline const std::string NotAnObject = "\x01\x02 not an object at all";
};

TEST_F(CoffArchiveReaderTest, ReadsTheObjectsBehindTheLinkerAndLongNamesMembers) {
    const ReadOutcome outcome = Read(CoffArchiveBuilder()
                                         .LinkerMembers()
                                         .LongNamesMember()
                                         .Member("a.obj/", Object({"_a1", "_a2_long_name"}))
                                         .Member("/0", Object({"_b1"}))
                                         .Member("c.obj/", Object({"_c1", "_a1"})));
    EXPECT_EQ(outcome, Whole({"_a1", "_a2_long_name", "_b1", "_c1", "_a1"}));
}

// LLVM's archiver writes one linker member and a long-names member only
// when a name needs it; GNU's writes "/" and "//" with names ending in "/".
TEST_F(CoffArchiveReaderTest, LibrariesWithOneLinkerMemberLoseNoMember) {
    const std::pair<const char*, CoffArchiveBuilder> libraries[] = {
        {"one linker member", CoffArchiveBuilder()
                                  .LinkerMember()
                                  .Member("a.obj/", Object({"_a"}))
                                  .Member("b.obj/", Object({"_b"}))},
        {"linker and long names", CoffArchiveBuilder()
                                      .LinkerMember()
                                      .LongNamesMember()
                                      .Member("/0", Object({"_a"}))
                                      .Member("b.obj/", Object({"_b"}))},
        {"no special member",
         CoffArchiveBuilder().Member("a.obj/", Object({"_a"})).Member("b.obj", Object({"_b"}))},
    };
    for (const auto& [what, library] : libraries) {
        const ReadOutcome outcome = Read(library);
        EXPECT_EQ(outcome, Whole({"_a", "_b"})) << what;
    }
}

TEST_F(CoffArchiveReaderTest, SpecialMembersAreKnownByTheirWholeName) {
    const std::pair<const char*, bool> names[] = {
        {"/", true},
        {"//", true},
        {"/SYM64/", true},
        {"/<ECSYMBOLS>/", true},
        {"/<XFGHASHMAP>/", true},
        {"/0", false},
        {"//x", false},
        {"/SYM64", false},
        {" /", false},
        {"/ x", false},
        {"a/", false},
        {"/<ECSYMBOLS>", false},
    };
    for (const auto& [name, special] : names) {
        const ReadOutcome outcome =
            Read(CoffArchiveBuilder().Member(name, NotAnObject).Member("a.obj/", Object({"_a"})));
        EXPECT_EQ(outcome.m_bOk, special) << name;
        EXPECT_EQ(outcome.m_names, special ? Names{"_a"} : Names{}) << name;
        EXPECT_EQ(outcome.m_strOutput, special ? "" : FormatError(ShownName)) << name;
    }
}

TEST_F(CoffArchiveReaderTest, AMemberThatIsNoObjectEndsTheWalkWithError10) {
    const ReadOutcome outcome = Read(CoffArchiveBuilder()
                                         .LinkerMembers()
                                         .Member("a.obj/", Object({"_a"}))
                                         .Member("b.obj/", NotAnObject)
                                         .Member("c.obj/", Object({"_c"})));
    EXPECT_EQ(outcome, Failed({"_a"}));
}

TEST_F(CoffArchiveReaderTest, SizesStepToTheNextHeader) {
    struct Case {
        const char* what;
        ArchiveMember member;
        Names names;
    };
    const std::string odd = Object({"_odd"}) + "x"; // odd size: a pad byte follows
    const Case cases[] = {
        {"odd size and pad byte", {"odd.obj/", odd}, {"_odd", "_next"}},
        {"leading blanks",
         {"a.obj/", Object({"_a"}), "   " + std::to_string(Object({}).size() + 18)},
         {"_a", "_next"}},
        {"digits then other characters", {"e.obj/", "", "0x20"}, {"_next"}},
        {"size 0 is stepped over", {"empty.obj/", ""}, {"_next"}},
        {"no digits count as 0", {"blank.obj/", "", "          "}, {"_next"}},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome =
            Read(CoffArchiveBuilder().LinkerMember().Member(c.member).Member("n.obj/",
                                                                             Object({"_next"})));
        EXPECT_EQ(outcome, Whole(c.names)) << c.what;
    }
}

TEST_F(CoffArchiveReaderTest, AWrongEndMarkerEndsTheWalkQuietly) {
    ArchiveMember broken{"b.obj/", Object({"_b"})};
    broken.m_strEnd = "`\r";
    const ReadOutcome outcome = Read(CoffArchiveBuilder()
                                         .LinkerMember()
                                         .Member("a.obj/", Object({"_a"}))
                                         .Member(broken)
                                         .Member("c.obj/", Object({"_c"})));
    EXPECT_EQ(outcome, Whole({"_a"}));
}

TEST_F(CoffArchiveReaderTest, AWrongSignatureIsError10) {
    for (const char* signature : {"!<arch>\r\n", "!<thin>\n", "!<arch", ""}) {
        const ReadOutcome outcome =
            Read(CoffArchiveBuilder().Signature(signature).Member("a.obj/", Object({"_a"})));
        EXPECT_EQ(outcome, Failed({})) << signature;
    }
}

TEST_F(CoffArchiveReaderTest, SizesPastTheEndEndTheWalk) {
    struct Case {
        const char* what;
        std::string size;
        Names names;
        bool ok;
    };
    const std::string object = Object({"_a"});
    const Case cases[] = {
        // The member's object is whole; the next header lies past the end.
        {"ten digits", "9999999999", {"_a"}, true},
        // 8 + 60 + size is 2^32 + 8: in 32 bits the walk would come back to
        // the first header and read the member again and again.
        {"wraps to the first header in 32 bits", "4294967228", {"_a"}, true},
        {"one byte too many", std::to_string(object.size() + 1), {"_a"}, true},
    };
    for (const Case& c : cases) {
        ArchiveMember member{"a.obj/", object, c.size};
        const ReadOutcome outcome = Read(CoffArchiveBuilder().Member(member));
        EXPECT_EQ(outcome.m_bOk, c.ok) << c.what;
        EXPECT_EQ(outcome.m_names, c.names) << c.what;
        EXPECT_EQ(outcome.m_strOutput, "") << c.what;
    }
}

// A member is read within its Size field: tables that reach past it (into
// the pad byte or the next member) are damage, error 10 for the library,
// with the names of the members before it.
TEST_F(CoffArchiveReaderTest, AMemberIsReadWithinItsSize) {
    const std::string b = Object({"_b"});
    const std::string longB = Object({"_b_long_name2"});
    ASSERT_EQ(longB.size() % 2, 0u);
    ArchiveMember cutRecord{"b.obj/", b, std::to_string(b.size() - 5)};
    ArchiveMember cutName{"b.obj/", longB, std::to_string(longB.size() - 1)};
    // The name's NUL only in the pad byte, which is not the member's.
    ArchiveMember padded{"b.obj/", longB.substr(0, longB.size() - 1)};
    padded.m_bPad = false;
    const std::pair<const char*, CoffArchiveBuilder> cases[] = {
        {"the symbol table past the size", CoffArchiveBuilder().Member(cutRecord)},
        {"a long name past the size", CoffArchiveBuilder().Member(cutName)},
        {"a long name's NUL in the pad byte",
         CoffArchiveBuilder().Member(padded).Raw(std::string(1, '\0'))},
    };
    for (const auto& [what, tail] : cases) {
        CoffArchiveBuilder library;
        library.LinkerMember().Member("a.obj/", Object({"_a"}));
        const std::string bytes =
            library.Bytes() + tail.Bytes().substr(8) +
            CoffArchiveBuilder().Member("c.obj/", Object({"_c"})).Bytes().substr(8);
        EXPECT_EQ(ReadBytes<CCoffArchiveFile>(bytes), Failed({"_a"})) << what;
    }
}

// A long name in a member is read whole, past a window too, but only up to
// the end of the member: a NUL that lies past it leaves the name unread.
TEST_F(CoffArchiveReaderTest, LongNamesAreReadWholeWithinTheMember) {
    const std::string name = std::string(70000, 'm') + "$";
    const std::string a = Object({"_a1", name});
    const ArchiveMember cut{"a.obj/", a, std::to_string(a.size() - 1)};
    const auto library = [](const ArchiveMember& member) {
        return CoffArchiveBuilder().LinkerMember().Member(member).Member("c.obj/", Object({"_c"}));
    };
    EXPECT_EQ(Read(library({"a.obj/", a})),
              (ReadOutcome{true, {"_a1", name, "_c"}, LongNameError(name)}));
    EXPECT_EQ(Read(library(cut)), Failed({"_a1"}));
}

// Members whose symbol tables all point past their own bytes into one
// shared region would each read the whole region: `members` times
// `symbols` names from a file of some 80 bytes per member.
std::string SharedTablesLibrary(int members, std::uint32_t symbols) {
    CoffObjectBuilder shared;
    for (std::uint32_t i = 0; i < symbols; ++i)
        shared.Symbol("_s" + std::to_string(i));
    const std::size_t memberStep = ArchiveHeaderSize + Object({}).size();
    CoffArchiveBuilder library;
    for (int i = 0; i < members; ++i) {
        const auto pointer = static_cast<std::uint32_t>((members - i) * memberStep);
        library.Member(
            "m.obj/", CoffObjectBuilder().SymbolTablePointer(pointer).SymbolCount(symbols).Bytes());
    }
    // A linker member, which the walk steps over, holds the records.
    return library.Member("/", shared.Bytes().substr(20, symbols * 18)).Bytes();
}

TEST_F(CoffArchiveReaderTest, TablesPointingIntoAnotherMemberAreDamage) {
    const ReadOutcome outcome = ReadBytes<CCoffArchiveFile>(SharedTablesLibrary(50, 100));
    EXPECT_EQ(outcome, Failed({}));
}

// Far more members than a window holds, with long names and odd sizes:
// every member is read once and right.
TEST_F(CoffArchiveReaderTest, ALibraryLargerThanAWindowIsReadWhole) {
    CoffArchiveBuilder library;
    library.LinkerMembers().LongNamesMember();
    Names expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        expected.insert(expected.end(), {"_f" + n, "?Method" + n + "@CClass@@QAEXXZ"});
        CoffObjectBuilder object;
        object.Symbol("_static" + n, 1, coff::Static).Symbol(expected[expected.size() - 2]);
        object.Symbol(expected.back()).StringTableBytes(std::string(i % 2, 'p'));
        library.Member("/" + n, object.Bytes());
    }
    EXPECT_EQ(Read(library), Whole(expected));
}

// The library cut at every byte: a cut in a header (or between members)
// ends the walk quietly with the names of the members before it; a cut in a
// member's object gives error 10 and those names, and maybe some of the cut
// member's.
TEST_F(CoffArchiveReaderTest, EveryCutEndsCleanly) {
    const std::string a = Object({"_a1", "_a2_long_name"});
    const std::string b = Object({"_b1"}) + "z";
    const std::string library = CoffArchiveBuilder()
                                    .LinkerMembers()
                                    .LongNamesMember()
                                    .Member("a.obj/", a)
                                    .Member("b.obj/", b)
                                    .Bytes();
    const Names all = {"_a1", "_a2_long_name", "_b1"};
    const std::size_t aAt = library.size() - 60 - (b.size() + 1) - a.size();
    // What is read of b ends before its string table (only a size field,
    // which is never read), the "z" and the pad byte.
    const std::size_t bAt = library.size() - (b.size() + 1);
    const std::size_t bEnd = bAt + b.size() - 1 - 4;
    for (std::size_t length = 0; length < library.size(); ++length) {
        const ReadOutcome outcome = ReadBytes<CCoffArchiveFile>(library.substr(0, length));
        const bool inObject =
            (length >= aAt && length < aAt + a.size()) || (length >= bAt && length < bEnd);
        const bool ok = length >= 8 && !inObject;
        const std::size_t whole = length >= bEnd ? 3 : length >= aAt + a.size() ? 2 : 0;
        EXPECT_EQ(outcome.m_bOk, ok) << length;
        EXPECT_EQ(outcome.m_strOutput, ok ? "" : FormatError(ShownName)) << length;
        ASSERT_LE(outcome.m_names.size(), all.size()) << length;
        EXPECT_TRUE(std::equal(outcome.m_names.begin(), outcome.m_names.end(), all.begin()))
            << length;
        if (ok)
            EXPECT_EQ(outcome.m_names.size(), whole) << length;
        else
            EXPECT_GE(outcome.m_names.size(), whole) << length;
    }
}

} // namespace
