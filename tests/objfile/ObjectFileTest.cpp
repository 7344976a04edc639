// The format tests, the reading pass of the base class and the readers'
// class records.
#include "objfile/CoffArchiveFile.h"
#include "objfile/CoffObjectFile.h"
#include "objfile/RoffObjectFile.h"
#include "support/CoffBuilder.h"
#include "support/OmfBuilder.h"
#include "tests/objfile/ReaderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

// The answers of the three format tests for one file, kept together so that a comparison also
// catches a second test that accepts the same file.
struct Formats {
    bool coff;
    bool omf;
    bool archive;
    bool operator==(const Formats&) const = default;
};

Formats Probe(const std::string& name) {
    return {IsCoffObjectFile(name), IsRoffObjectFile(name), IsCoffArchiveFile(name)};
}

// gtest prints a failed comparison through this operator; without it the report would show a
// Formats as raw bytes.
std::ostream& operator<<(std::ostream& out, const Formats& f) {
    return out << "coff " << f.coff << ", omf " << f.omf << ", archive " << f.archive;
}

class FormatProbeTest : public ReaderFixture {};

TEST_F(FormatProbeTest, TellFormatsFromTheFirstBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        Formats formats;
    };
    // The s suffix keeps NUL bytes in the strings, as in the three bytes of THEADR; a plain
    // literal would end at the NUL. COFF needs both bytes of the machine, so 0x4c alone is
    // refused, while for OMF the first byte settles it and 0x82 alone passes. The archive
    // signature includes its newline: 7 of the 8 characters are not enough. Probe hands over no
    // run rules, and x64 is then of no format.
    const Case cases[] = {
        {"empty file", "", {false, false, false}},
        {"Intel 386, garbage after", "\x4c\x01garbage that is no header"s, {true, false, false}},
        {"Intel 386, two bytes only", "\x4c\x01", {true, false, false}},
        {"one byte", "\x4c", {false, false, false}},
        {"MIPS R3000", "\x62\x01"s, {true, false, false}},
        {"MIPS R4000", "\x66\x01"s, {true, false, false}},
        {"Alpha", "\x84\x01"s, {true, false, false}},
        {"x64", "\x64\x86"s, {false, false, false}},
        {"executable image", "MZ\x90\x00"s, {false, false, false}},
        {"THEADR", "\x80\x05\x00"s, {false, true, false}},
        {"LHEADR", "\x82"s, {false, true, false}},
        {"OMF library", "\xF0\x0D\x00"s, {false, true, false}},
        {"OMF library end", "\xF1\x0D\x00"s, {false, false, false}},
        {"archive", "!<arch>\n", {false, false, true}},
        {"archive and more", "!<arch>\n/               "s, {false, false, true}},
        {"archive signature cut short", "!<arch>", {false, false, false}},
        {"thin archive", "!<thin>\n", {false, false, false}},
        {"text", "LIBRARY MYLIB\n", {false, false, false}},
    };
    for (const Case& c : cases) {
        const std::string path = Here("probe.bin").string();
        WriteText(path, c.bytes);
        EXPECT_EQ(Probe(path), c.formats) << c.what;
    }
}

TEST_F(FormatProbeTest, AFolderOrAMissingFileIsOfNoFormat) {
    // The .obj in the folder's name must not count, and a path that cannot be read as a file gives
    // three refusals, not an exception.
    std::filesystem::create_directory(Here("folder.obj"));
    EXPECT_EQ(Probe(Here("folder.obj").string()), (Formats{false, false, false}));
    EXPECT_EQ(Probe(Here("missing.obj").string()), (Formats{false, false, false}));
    EXPECT_EQ(Probe(""), (Formats{false, false, false}));
    // Asking about a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(Here("missing.obj")));
}

class ReadTest : public ReaderFixture {};

TEST_F(ReadTest, ReadsTheFileByItsTypedNameAndNamesItAsShown) {
    // This reader refuses machine 0x8664, which forces an error, and the error shows which of the
    // two names gets printed.
    WriteText(Here("a.obj"), CoffObjectBuilder().Symbol("_f").Machine(0x8664).Bytes());
    CCoffObjectFile reader(CFileName{Here("a.obj").string(), "A.OBJ"});
    EXPECT_EQ(reader.GetFileName(), "A.OBJ");
    EXPECT_EQ(reader.GetOpenName(), Here("a.obj").string());
    reader.Read(StandardDiagnostics());
    EXPECT_EQ(Printed(), FormatError("A.OBJ"));
}

TEST_F(ReadTest, AFileThatCannotBeOpenedIsError2AndAnEmptyModule) {
    std::filesystem::create_directory(Here("folder.obj"));
    // A folder exists but cannot be read as a file; it must end like a missing one, with the same
    // message and no entries.
    for (const char* name : {"missing.obj", "folder.obj"}) {
        CRoffObjectFile reader(CFileName{Here(name).string(), "SHOWN.OBJ"});
        reader.Read(StandardDiagnostics());
        // Each round expects one message alone, so Printed has to hand over just what came since
        // its last call.
        EXPECT_EQ(Printed(), "Error e0002: Could not find input file 'SHOWN.OBJ'\n\n") << name;
        EXPECT_TRUE(reader.GetEntries().empty()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Here("missing.obj")));
}

TEST_F(ReadTest, EachReaderReadsItsFormatFromTheStart) {
    const std::string object = CoffObjectBuilder().Symbol("_coff").Bytes();
    WriteText(Here("a.obj"), object);
    // The library holds the same object as a.obj, so both readers must find the same name, here
    // from behind a linker member.
    WriteText(Here("b.lib"), CoffArchiveBuilder().LinkerMember().Member("a.obj/", object).Bytes());
    WriteText(Here("c.obj"), OmfObjectBuilder().Theadr("c").Pubdef({"_omf"}).Modend().Bytes());
    CCoffObjectFile coff(CFileName::Same(Here("a.obj").string()));
    CCoffArchiveFile archive(CFileName::Same(Here("b.lib").string()));
    CRoffObjectFile omf(CFileName::Same(Here("c.obj").string()));
    // The three pointers differ in type, so the list spells out the base class, and Read is called
    // through CObjectFile for all of them.
    for (CObjectFile* reader : std::initializer_list<CObjectFile*>{&coff, &archive, &omf})
        reader->Read(StandardDiagnostics());
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(NamesOf(coff), Names{"_coff"});
    EXPECT_EQ(NamesOf(archive), Names{"_coff"});
    EXPECT_EQ(NamesOf(omf), Names{"_omf"});
}

// Reading opens for reading only: the file keeps its bytes and its time,
// and nothing new appears beside it.
TEST_F(ReadTest, ReadingChangesNoFile) {
    // The second member is no object, so the check also covers a library with a member that cannot
    // be read as one.
    const std::string bytes = CoffArchiveBuilder()
                                  .Member("a.obj/", CoffObjectBuilder().Symbol("_f").Bytes())
                                  .Member("b.obj/", "junk")
                                  .Bytes();
    WriteText(Here("x.lib"), bytes);
    const auto before = std::filesystem::last_write_time(Here("x.lib"));
    CCoffArchiveFile reader(CFileName::Same(Here("x.lib").string()));
    reader.Read(StandardDiagnostics());
    // Takes away whatever the read printed, as this test is about the file alone.
    Printed();
    EXPECT_EQ(ReadText(Here("x.lib")), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(Here("x.lib")), before);
    EXPECT_EQ(FileNames(m_folder.Path()), Names{"x.lib"});
}

TEST_F(ReadTest, DiagnosticsGoToTheSinkGivenInTheirOrder) {
    // One character over the limit of 127, to get a diagnostic from a read that still keeps its
    // names.
    const std::string n128 = "_" + std::string(127, 'b');
    WriteText(Here("a.obj"), CoffObjectBuilder().Symbol(n128).Symbol("_f").Bytes());
    CCoffObjectFile coff(CFileName{Here("a.obj").string(), "A.OBJ"});
    CRoffObjectFile missing(CFileName{Here("missing.obj").string(), "MISSING.OBJ"});
    CDiagnosticList diagnostics;
    // Both readers add to one list, so the order of these two calls is the order expected below:
    // the long name, then the file that cannot be opened.
    coff.Read(diagnostics);
    missing.Read(diagnostics);
    EXPECT_EQ(Printed(), "") << "a reader never prints";
    EXPECT_EQ(diagnostics.Get(),
              (std::vector<CDiagnostic>{CDiagnostic::WithNumber(ErrNameTooLong, 127, n128),
                                        CDiagnostic::WithText(ErrInputFile, "MISSING.OBJ")}));
    EXPECT_EQ(NamesOf(coff), (Names{n128, "_f"}));
}

TEST(ReaderClassTest, RecordsTellTheReaderKinds) {
    // No file of this name is needed: the readers are only constructed and asked for their class,
    // never told to read.
    const CFileName name = CFileName::Same("x");
    const CCoffObjectFile coff(name);
    const CCoffArchiveFile archive(name);
    const CRoffObjectFile omf(name);
    EXPECT_STREQ(coff.GetRuntimeClass()->m_lpszClassName, "CCoffObjectFile");
    EXPECT_STREQ(archive.GetRuntimeClass()->m_lpszClassName, "CCoffArchiveFile");
    EXPECT_STREQ(omf.GetRuntimeClass()->m_lpszClassName, "CRoffObjectFile");
    // IsKindOf holds for a class and for its bases. An archive reader therefore counts as a COFF
    // object reader but not the other way round, and the OMF reader stands on a branch of its own
    // below CObjectFile.
    EXPECT_TRUE(archive.IsKindOf(RUNTIME_CLASS(CCoffObjectFile)));
    EXPECT_TRUE(omf.IsKindOf(RUNTIME_CLASS(CObjectFile)));
    EXPECT_TRUE(coff.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(coff.IsKindOf(RUNTIME_CLASS(CCoffArchiveFile)));
    EXPECT_FALSE(omf.IsKindOf(RUNTIME_CLASS(CCoffObjectFile)));
    EXPECT_FALSE(archive.IsKindOf(RUNTIME_CLASS(CRoffObjectFile)));
}

} // namespace
