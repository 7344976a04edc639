// The readers of today's rules through the program: /Win64 over x64 and
// ARM64 objects and libraries, /N over i386 ones, data marks on the export
// lines, what is passed over and its warnings, and DATA lines read back by
// /R and /M. The checks look at the export lines and the warnings wherever
// the program writes them, not at the header around them.
#include "CliHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TodayReaders : public ::testing::Test {
protected:
    // Runs the program in a folder that holds copies of the fixtures named.
    CliRun Go(const std::vector<std::string>& fixtures, const std::vector<std::string>& args) {
        for (const std::string& fixture : fixtures)
            fs::copy_file(TestDataDir() / "coff64" / fixture, m_dir / fixture,
                          fs::copy_options::overwrite_existing);
        return RunProgram(Program::Ordsmt32, args, m_dir.Path());
    }
    std::string Output() { return ReadWrittenText(m_dir / "out.def"); }

    TempFolder m_dir;
};

// True when `text` holds the export line of `name`: an ordinal, NONAME, and
// DATA exactly when `data`.
bool HasLine(const std::string& text, const std::string& name, bool data) {
    const std::string start = "  " + name + " @";
    const std::string end = data ? " NONAME DATA\n" : " NONAME\n";
    for (std::size_t at = text.find(start); at != std::string::npos;
         at = text.find(start, at + 1)) {
        if (at != 0 && text[at - 1] != '\n')
            continue;
        std::size_t digits = at + start.size();
        const std::size_t first = digits;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        if (digits > first && text.compare(digits, end.size(), end) == 0)
            return true;
    }
    return false;
}

// The warning line of a file that held what `what` says.
std::string PassedOver(const std::string& file, const std::string& what) {
    return "Warning w4102: Passed over in '" + file + "': " + what + "\n";
}

const std::string Machine = "1 object of another machine";
const std::string Bitcode = "1 LLVM bitcode object compiled for link-time optimisation, which "
                            "has no COFF symbol table to read";

TEST_F(TodayReaders, Win64ReadsX64AndArm64AndPassesOverTheRest) {
    const CliRun run =
        Go({"x64-cdata.obj", "arm64.lib", "mixed.lib", "imports64.lib", "x86-cdata.obj"},
           {"/Win64", "/O", "out.def", "x64-cdata.obj", "arm64.lib", "mixed.lib", "imports64.lib",
            "x86-cdata.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string said = run.out + run.err;
    EXPECT_EQ(CountOf(said, PassedOver("MIXED.LIB", Bitcode)), 1U);
    EXPECT_EQ(CountOf(said, "Warning w4103: Passed over import library 'IMPORTS64.LIB': 5 "
                            "import members\n"),
              1U);
    EXPECT_EQ(CountOf(said, PassedOver("X86-CDATA.OBJ", Machine)), 1U);
    EXPECT_EQ(CountOf(said, "Warning w410"), 3U) << said;
    EXPECT_EQ(CountOf(said, "e0010"), 0U) << said;
    const std::string def = Output();
    for (const auto& [name, data] :
         std::vector<std::pair<std::string, bool>>{{"greeting", false},
                                                   {"counter", true},
                                                   {"shared_common", true},
                                                   {"limits", true},
                                                   {"?MakeSquare@@YAPEAUShape@@N@Z", false},
                                                   {"asm_function", false},
                                                   {"asm_variable", true}})
        EXPECT_TRUE(HasLine(def, name, data)) << name << "\n" << def;
    // Names as stored: no underscore was there to take away, and nothing of
    // the i386 object or the import library is exported.
    EXPECT_EQ(CountOf(def, "_counter"), 0U);
    EXPECT_EQ(CountOf(def, "__IMPORT_DESCRIPTOR"), 0U);
}

TEST_F(TodayReaders, TodaysRulesForI386ObjectsMarkDataAndPassOverTheRest) {
    const CliRun run =
        Go({"x86-cdata.obj", "x64-lto.obj", "armnt-cdata.obj"},
           {"/N", "/O", "out.def", "x86-cdata.obj", "x64-lto.obj", "armnt-cdata.obj"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string said = run.out + run.err;
    EXPECT_EQ(CountOf(said, PassedOver("X64-LTO.OBJ", Bitcode)), 1U);
    EXPECT_EQ(CountOf(said, PassedOver("ARMNT-CDATA.OBJ", Machine)), 1U);
    const std::string def = Output();
    EXPECT_TRUE(HasLine(def, "greeting", false)) << def;
    EXPECT_TRUE(HasLine(def, "counter", true)) << def;
    EXPECT_TRUE(HasLine(def, "shared_common", true)) << def;
}

TEST_F(TodayReaders, WithoutTheRulesA64BitObjectIsError10) {
    const CliRun run = Go({"x64-cdata.obj"}, {"/O", "out.def", "x64-cdata.obj"});
    EXPECT_EQ(CountOf(run.out + run.err,
                      "Error e0010: Unrecognized OBJ format in file 'X64-CDATA.OBJ'\n"),
              1U);
    EXPECT_EQ(CountOf(run.out + run.err, "w410"), 0U);
}

TEST_F(TodayReaders, DataLinesKeepTheirOrdinalsThroughReferenceAndMaintain) {
    WriteText(m_dir / "ref.def", "  counter @40 NONAME DATA\n  shared_common @41 NONAME DATA\n"
                                 "  greeting @42 NONAME\n");
    ASSERT_EQ(Go({"x64-cdata.obj"}, {"/Win64", "/R", "ref.def", "/O", "out.def", "x64-cdata.obj"})
                  .exitCode,
              0);
    const std::string first = Output();
    for (const char* line : {"  counter @40 NONAME DATA\n", "  shared_common @41 NONAME DATA\n",
                             "  greeting @42 NONAME\n"})
        EXPECT_EQ(CountOf(first, line), 1U) << line << first;
    ASSERT_EQ(Go({}, {"/Win64", "/M", "/O", "out.def", "x64-cdata.obj"}).exitCode, 0);
    EXPECT_EQ(Output(), first) << "/M reads the DATA lines back with their ordinals";
}

} // namespace
