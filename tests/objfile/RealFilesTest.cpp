// Files made by real tools (tests/data/make-fixtures.sh): objects from
// clang and nasm, libraries from llvm-lib, the GNU archiver and
// llvm-dlltool. The names expected for COFF files are those of llvm-readobj's
// symbol listing, for OMF files those of the sources' "global" lines.
#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "tests/objfile/ReaderFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using Names = std::vector<std::string>;

std::string DataPath(const std::string& name) {
    return std::string(ORDSMITH_TEST_DATA) + "/" + name;
}

// Each line of the text file is one name, kept in file order because the comparisons depend on
// order. An empty file gives an empty list, so callers for which that would prove nothing assert
// that the list isn't empty.
Names ExpectedNames(const std::string& name) {
    std::istringstream text(ReadText(DataPath(name)));
    Names names;
    for (std::string line; std::getline(text, line);)
        names.push_back(line);
    return names;
}

class RealFilesTest : public ReaderFixture {
protected:
    // The message name stays INPUT.OBJ whatever the data file is called, so Whole and Failed fit
    // any fixture.
    template <class Reader> ReadOutcome ReadData(const std::string& name) {
        return ReadPath<Reader>(DataPath(name));
    }
};

const char* const CoffObjects[] = {"coff/cnames", "coff/classes", "coff/templates_and_operators"};

TEST_F(RealFilesTest, CoffObjectsGiveTheirExternalDefinitions) {
    for (const std::string base : CoffObjects) {
        ASSERT_TRUE(IsCoffObjectFile(DataPath(base + ".obj"))) << base;
        const Names expected = ExpectedNames(base + ".names");
        // With no expected names, a reader that found nothing would pass the comparison below.
        ASSERT_FALSE(expected.empty()) << base;
        EXPECT_EQ(ReadData<CCoffObjectFile>(base + ".obj"), Whole(expected)) << base;
    }
}

// Each library is held against its own names file and against the names of the single objects
// joined together. The second check needs CoffObjects to stay in the order in which the members
// stand in the libraries.
TEST_F(RealFilesTest, LibrariesGiveTheNamesOfTheirObjectsInMemberOrder) {
    Names fromObjects;
    for (const std::string base : CoffObjects) {
        const ReadOutcome object = ReadData<CCoffObjectFile>(base + ".obj");
        fromObjects.insert(fromObjects.end(), object.m_names.begin(), object.m_names.end());
    }
    for (const std::string base : {"lib/llvm", "lib/gnu"}) {
        const std::string library = base + ".lib";
        // A library must be claimed by the archive test alone, or the choice of reader would hang
        // on the order in which the formats are tried.
        ASSERT_FALSE(IsCoffObjectFile(DataPath(library))) << base;
        ASSERT_FALSE(IsRoffObjectFile(DataPath(library))) << base;
        ASSERT_TRUE(IsCoffArchiveFile(DataPath(library))) << base;
        const ReadOutcome outcome = ReadData<CCoffArchiveFile>(library);
        EXPECT_EQ(outcome, Whole(ExpectedNames(base + ".names"))) << base;
        EXPECT_EQ(outcome.m_names, fromObjects) << base;
    }
}

TEST_F(RealFilesTest, AnImportLibraryEndsAtItsFirstShortImportMember) {
    const ReadOutcome outcome = ReadData<CCoffArchiveFile>("lib/imports.lib");
    const Names expected = ExpectedNames("lib/imports.names");
    ASSERT_FALSE(expected.empty());
    // The names read before the import member are kept, though the reading as a whole fails with
    // error 10.
    EXPECT_EQ(outcome, Failed(expected));
}

TEST_F(RealFilesTest, OmfObjectsGiveTheirPublics) {
    for (const std::string base : {"omf/seg16", "omf/seg32"}) {
        ASSERT_FALSE(IsCoffObjectFile(DataPath(base + ".obj"))) << base;
        ASSERT_TRUE(IsRoffObjectFile(DataPath(base + ".obj"))) << base;
        EXPECT_EQ(ReadData<CRoffObjectFile>(base + ".obj"),
                  Whole(ExpectedNames(base + ".names")))
            << base;
    }
}

// The 32-bit fixture is there for its PUBDEF32 record; make sure the
// assembler still writes one.
TEST_F(RealFilesTest, TheThirtyTwoBitOmfObjectHoldsAPubdef32Record) {
    const std::string bytes = ReadText(DataPath("omf/seg32.obj"));
    bool found = false;
    // A record is a type byte, a two-byte length with the low byte first, and then that many
    // bytes. The bytes 91 0A 00 move `at` on by 3 + 10 = 13. The loop condition keeps all three
    // header bytes inside the string.
    for (std::size_t at = 0; at + 3 <= bytes.size();) {
        // Where char is signed, the byte 0x91 is negative and would never equal 0x91 without the
        // cast.
        found = found || static_cast<unsigned char>(bytes[at]) == 0x91;
        at += 3 + static_cast<unsigned char>(bytes[at + 1]) +
              static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) * 256;
    }
    EXPECT_TRUE(found);
}

} // namespace
